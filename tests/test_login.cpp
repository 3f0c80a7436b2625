// Sign-in through the real login screen against the user table: the refusals and where they put
// the cursor, who signs in as what, quotes and injection attempts, the Enter key's path through
// the form, and the version check that hands over to the updater; and the sign-in statements
// on their own, without a window.
#include "app/captions.h"
#include "data/dialogs.h"
#include "app/externalprograms.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/programfolder.h"
#include "lists/vl_dashboard.h"
#include "signin/signinstore.h"
#include "signin/vl_login.h"
#include "support/screens.h"
#include "support/desk.h"
#include "support/hotelseed.h"
#include "support/testdb.h"
#include <QApplication>
#include <QFile>
#include <QTest>

class TestLogin : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;

    // Signed in means the header and dashboard are showing and the login panel is not; isVisibleTo
    // judges this relative to the window, so it works even when the window was never put on
    // screen, as in roles.
    static bool signedIn(Velmora &w)
    {
        return w.vlHeader->isVisibleTo(&w) && w.vlDashboard->isVisibleTo(&w) && !w.vlLogin->isVisibleTo(&w);
    }
    // The password goes in through the server's MD5, so the table holds only its digest; isAdmin
    // is a QVariant so a row can carry a null value as well as any text. A failing QVERIFY here
    // returns only from this helper, not from the calling test.
    void addUser(const QString &email, const QString &password, const QString &firstName, const QVariant &isAdmin)
    {
        QVERIFY(db->exec(QStringLiteral("INSERT INTO `user`(email,password,firstname,is_admin) VALUES (?, MD5(?), ?, ?)"),
                         {email, password, firstName, isAdmin}));
    }

private slots:
    void initTestCase()
    {
        // One database named "login" serves every test function in this class and is freed in
        // cleanupTestCase.
        db = new TestDatabase(QStringLiteral("login"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
    }
    void cleanupTestCase() { delete db; }
    void init()
    {
        // Runs before every test function, so accounts added by addUser and the table dropped in
        // versionCheckThatCannotRun never reach the next test.
        QVERIFY(db->reset(false));
        // Versions 01 and 02 are listed; versionCheck removes 02 to make the program's own version
        // unlisted, and the administrator account is what the successful sign-ins use.
        QVERIFY(HotelSeed::seed(*db, {.versions = {QStringLiteral("01"), QStringLiteral("02")}, .standardTimes = false,
                                      .users = {HotelSeed::administrator()}}));
        // Any Update.exe written by an earlier test is removed, so each test starts without an
        // updater.
        QFile::remove(ProgramFolder::file(QStringLiteral("Update.exe")));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        // Object name of the widget expected to hold the keyboard focus after the refusal.
        QTest::addColumn<QString>("focus");
        // The rows follow the form's order of checks: an empty address is caught before the @
        // check, and the address is checked before the password.
        QTest::newRow("empty e-mail") << "" << "admin123" << "Masukkan E-Mail anda untuk Login" << "T_Email";
        QTest::newRow("no @") << "admin.velmora.test" << "admin123" << "Masukkan E-Mail yang valid" << "T_Email";
        QTest::newRow("empty password") << "admin@velmora.test" << "" << "Masukkan Password anda untuk Login" << "T_Pass";
        QTest::newRow("unknown address") << "nobody@velmora.test" << "admin123"
                                         << "Email yang anda masukkan tidak terdaftar" << "T_Email";
        QTest::newRow("wrong password") << "admin@velmora.test" << "admin12" << "Password yang anda masukkan Salah!!"
                                        << "T_Pass";
        QTest::newRow("password differs in case") << "admin@velmora.test" << "ADMIN123"
                                                  << "Password yang anda masukkan Salah!!" << "T_Pass";
        // Quotes and SQL in the address only ever yield "not registered", and in the password only
        // "wrong password", so the text is matched as plain data.
        QTest::newRow("injection in the e-mail") << "x@y' OR '1'='1" << "admin123"
                                                 << "Email yang anda masukkan tidak terdaftar" << "T_Email";
        QTest::newRow("comment in the e-mail") << "admin@velmora.test' -- " << "x"
                                               << "Email yang anda masukkan tidak terdaftar" << "T_Email";
        QTest::newRow("injection in the password") << "admin@velmora.test" << "x') OR ('1'='1"
                                                   << "Password yang anda masukkan Salah!!" << "T_Pass";
        QTest::newRow("quote-only password") << "admin@velmora.test" << "' OR ''='"
                                             << "Password yang anda masukkan Salah!!" << "T_Pass";
    }
    void refusals()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // Declared before the window so it is in place when the window starts and is destroyed
        // after it.
        Dialogs::Recorder dialogs;
        Velmora w;
        // The window is made active so QApplication::focusWidget reports where the refusal left
        // the cursor.
        Desk::showActive(w);
        Desk::signInWith(w, email, password);
        // Each refusal shows exactly one information box titled with the program name.
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Information);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Velmora"));
        QCOMPARE(dialogs.shown[0].text, message);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QVERIFY(!signedIn(w));
        QVERIFY(w.vlLogin->isVisibleTo(&w));
        QCOMPARE(w.caption(), Caption::Initial);
    }

    void roles_data()
    {
        QTest::addColumn<QVariant>("isAdmin");
        QTest::addColumn<QString>("role");
        // Only the exact text "1" gives Admin; a trailing blank, "2", empty text and NULL all give
        // User.
        QTest::newRow("1 is Admin") << QVariant(QStringLiteral("1")) << "Admin";
        QTest::newRow("0 is User") << QVariant(QStringLiteral("0")) << "User";
        QTest::newRow("empty is User") << QVariant(QString(QLatin1String(""))) << "User";
        QTest::newRow("2 is User") << QVariant(QStringLiteral("2")) << "User";
        // A QVariant built from the QString type with no value is null, so the row gets NULL
        // rather than empty text.
        QTest::newRow("NULL is User") << QVariant(QMetaType(QMetaType::QString)) << "User";
        QTest::newRow("1 with a blank is User") << QVariant(QStringLiteral("1 ")) << "User";
    }
    void roles()
    {
        QFETCH(QVariant, isAdmin);
        QFETCH(QString, role);
        addUser(QStringLiteral("desk@velmora.test"), QStringLiteral("desk123"), QStringLiteral("Budi"), isAdmin);
        Dialogs::Recorder dialogs;
        Velmora w;
        Desk::signInWith(w, QStringLiteral("desk@velmora.test"), QStringLiteral("desk123"));
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
        QVERIFY(signedIn(w));
        QCOMPARE(w.vlHeader->L_SUser->text(), role);
        QCOMPARE(w.vlHeader->L_Nama->text(), QStringLiteral("Budi"));
        // The hidden label keeps the raw is_admin value; for the NULL row toString gives "" and
        // the label is expected empty.
        QCOMPARE(w.vlHeader->L_Id->text(), isAdmin.toString());
        QVERIFY(w.vlHeader->L_Id->isHidden());
        QVERIFY(w.vlHeader->isEnabled());
        QCOMPARE(w.caption(), Caption::of(Caption::Dashboard));
        // The header spans the scaled width and is 1380 / 15 = 92 pixels tall.
        QCOMPARE(w.vlHeader->geometry(), QRect(0, 0, w.scaleWidth(), 1380 / 15));
    }

    void quoteInTheAddress()
    {
        // A quote in both address and password must survive the lookup and the digest comparison.
        addUser(QStringLiteral("o'neil@velmora.test"), QStringLiteral("it's me"), QStringLiteral("Neil"), QStringLiteral("0"));
        Dialogs::Recorder dialogs;
        Velmora w;
        Desk::signInWith(w, QStringLiteral("o'neil@velmora.test"), QStringLiteral("it's me"));
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
        QVERIFY(signedIn(w));
        QCOMPARE(w.vlHeader->L_Nama->text(), QStringLiteral("Neil"));
    }

    // Enter walks from e-mail to password to the button, and only the button signs in.
    void enterKeyWalksThroughTheForm()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        Desk::showActive(w);
        VL_Login *l = w.vlLogin;
        QCOMPARE(QApplication::focusWidget(), l->T_Email);
        QTest::keyClicks(l->T_Email, QStringLiteral("admin@velmora.test"));
        QTest::keyClick(l->T_Email, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), l->T_Pass);
        QTest::keyClicks(l->T_Pass, QStringLiteral("admin123"));
        // Masked with "*" until the box is ticked.
        QCOMPARE(l->T_Pass->displayText(), QStringLiteral("********"));
        // The box stretches across the panel; click its tick square.
        const QPoint tick(8, l->C_Show->height() / 2);
        // The first click reveals the password and the second masks it again.
        QTest::mouseClick(l->C_Show, Qt::LeftButton, {}, tick);
        QCOMPARE(l->T_Pass->displayText(), QStringLiteral("admin123"));
        QTest::mouseClick(l->C_Show, Qt::LeftButton, {}, tick);
        QCOMPARE(l->T_Pass->displayText(), QStringLiteral("********"));
        // The clicks on the box may have taken the focus, so it goes back to the password before
        // Enter.
        l->T_Pass->setFocus();
        QTest::keyClick(l->T_Pass, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), l->B_Login);
        // Enter on the password only moves focus to the button; nothing has signed in yet.
        QVERIFY(!signedIn(w));
        // Enter on the focused button is what signs in, with no dialog shown.
        QTest::keyClick(l->B_Login, Qt::Key_Return);
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
        QVERIFY(signedIn(w));
        QCOMPARE(w.vlHeader->L_SUser->text(), QStringLiteral("Admin"));
    }

    void versionCheck_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("updaterPresent");
        QTest::addColumn<bool>("updaterStarts");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<QString>("message");
        // ends says whether the program asked to end itself; message is the expected start of the
        // error text, or "" for no dialog.
        QTest::newRow("listed: nothing happens") << true << true << true << false << "";
        QTest::newRow("missing, updater starts: program ends") << false << true << true << true << "";
        QTest::newRow("missing, no updater") << false << false << true << false << "Can't Find Update.exe";
        QTest::newRow("missing, updater fails to start") << false << true << false << false << "Can't Open Update System";
    }
    void versionCheck()
    {
        QFETCH(bool, listed);
        QFETCH(bool, updaterPresent);
        QFETCH(bool, updaterStarts);
        QFETCH(bool, ends);
        QFETCH(QString, message);
        const QString updater = ProgramFolder::file(QStringLiteral("Update.exe"));
        // Without version 02 in the table, the program's version counts as not listed.
        if (!listed)
            QVERIFY(db->exec(QStringLiteral("DELETE FROM dekstopupdate WHERE versi = '02'")));
        if (updaterPresent) {
            QFile f(updater);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Only the file's existence matters; starting it goes through the recorder, whose
            // result startSucceeds sets.
            f.write("#!/bin/sh\n");
        }
        Dialogs::Recorder dialogs;
        ExternalProgramsRecorder programs;
        programs.startSucceeds = updaterStarts;
        // Constructing the window runs the version check, so every outcome is checked right after.
        Velmora w;
        // The updater is asked to start only when the version is unlisted and the file exists.
        QCOMPARE(programs.started, (updaterPresent && !listed) ? QStringList{updater} : QStringList{});
        // The program ends only after the updater has started.
        QCOMPARE(programs.ended, ends);
        if (message.isEmpty()) {
            QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
        } else {
            QCOMPARE(dialogs.shown.size(), 1);
            QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Information);
            QCOMPARE(dialogs.shown[0].title, QStringLiteral("Error"));
            QVERIFY2(dialogs.shown[0].text.startsWith(message), qPrintable(dialogs.shown[0].text));
            // When the file is missing the message ends with the updater's full path.
            if (!updaterPresent)
                QCOMPARE(dialogs.shown[0].text, message + updater);
            // The desk can still sign in.
            QVERIFY(w.vlLogin->isVisibleTo(&w));
            // After any error the login panel still works for the administrator.
            Desk::signInWith(w, QStringLiteral("admin@velmora.test"), QStringLiteral("admin123"));
            QVERIFY(signedIn(w));
        }
    }

    // The account comes back typed; the password is compared by the server's digest, so a
    // different case, a quote or the stored digest itself finds no account.
    void signInStoreAccounts_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("registered");
        // An empty first name marks a row where signIn should find no account.
        QTest::addColumn<QString>("firstName");   // "" when no account matches
        QTest::addColumn<QString>("isAdmin");
        QTest::newRow("admin") << "admin@velmora.test" << "admin123" << true << "Ayu" << "1";
        QTest::newRow("clerk with a quote") << "o'neil@velmora.test" << "pa'ss" << true << "O'Neil" << "0";
        QTest::newRow("wrong case of password") << "admin@velmora.test" << "ADMIN123" << true << "" << "";
        // The digest is hashed again by the server, so it matches nothing even though the address
        // is registered.
        QTest::newRow("the stored digest as password") << "admin@velmora.test" << "01aaacfa5159477ac1c6c3a1a7b2de18"
                                                       << true << "" << "";
        // The trailing quote and comment make the whole text an unknown address rather than
        // cutting the query short.
        QTest::newRow("injection in the address") << "admin@velmora.test' -- " << "x" << false << "" << "";
        QTest::newRow("unknown address") << "nobody@velmora.test" << "admin123" << false << "" << "";
    }
    void signInStoreAccounts()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, registered);
        QFETCH(QString, firstName);
        QFETCH(QString, isAdmin);
        addUser(QStringLiteral("o'neil@velmora.test"), QStringLiteral("pa'ss"), QStringLiteral("O'Neil"), QStringLiteral("0"));
        QVERIFY(SignInStore::reconnect());
        // The address check is separate from signIn: a wrong-case password still finds the address
        // registered.
        QCOMPARE(SignInStore::emailRegistered(email), registered);
        const std::optional<SignInStore::User> user = SignInStore::signIn(email, password);
        // A user comes back exactly when the row expects a first name.
        QCOMPARE(bool(user), !firstName.isEmpty());
        if (user) {
            QCOMPARE(user->firstName, firstName);
            QCOMPARE(user->isAdmin, isAdmin);
        }
    }

    // A version check that could not run is told apart from a version that is not listed: only
    // the latter sends the desk to the updater.
    void versionCheckThatCannotRun()
    {
        QVERIFY(SignInStore::reconnect());
        // The schema must be ready before the version checks mean anything.
        QCOMPARE(SignInStore::schemaState(), SchemaLevel::State::Ready);
        QCOMPARE(SignInStore::checkVersion(QStringLiteral("02")), SignInStore::Version::Listed);
        QCOMPARE(SignInStore::checkVersion(QStringLiteral("03")), SignInStore::Version::NotListed);
        // With the table gone the query itself fails, which gives Unknown instead of NotListed.
        QVERIFY(db->exec(QStringLiteral("DROP TABLE dekstopupdate")));
        QCOMPARE(SignInStore::checkVersion(QStringLiteral("02")), SignInStore::Version::Unknown);

        // An updater is present, so an unstarted program shows that Unknown alone never triggers
        // the update.
        QFile updater(ProgramFolder::file(QStringLiteral("Update.exe")));
        QVERIFY(updater.open(QIODevice::WriteOnly));
        updater.write("#!/bin/sh\n");
        updater.close();
        Dialogs::Recorder dialogs;
        ExternalProgramsRecorder programs;
        Velmora w;
        QCOMPARE(programs.started, QStringList{});
        QVERIFY(!programs.ended);
        // The window stays on the login panel with no updater started and no request to end.
        QVERIFY(w.vlLogin->isVisibleTo(&w));
    }
};

// QTEST_MAIN supplies the application and runs the slots; the moc include is needed because the
// Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestLogin)
#include "test_login.moc"
