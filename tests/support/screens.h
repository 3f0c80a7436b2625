/*
 * Offscreen test helpers: one finds a named child widget of a given type, the other clicks a
 * button with the left mouse button.
 */
#pragma once
#include "data/dialogs.h"
#include "app/externalprograms.h"
#include <QAbstractButton>
#include <QTest>
#include <QWidget>

// Helpers for driving real screens offscreen.
namespace TestScreens {
template <typename T>
T *child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QString::fromLatin1(name));
}
inline void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
}
