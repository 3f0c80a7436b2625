-- Velmora front office: the nineteen tables the program reads and writes.
-- Values arrive as text; columns that may receive an empty text or a comma-joined list are
-- VARCHAR, date-times are DATETIME, running balances are whole numbers.
SET NAMES utf8mb4;

-- Staff and workstations -------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS `user` (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  email VARCHAR(191) NOT NULL,
  password VARCHAR(64) NOT NULL DEFAULT '',
  firstname VARCHAR(100) NOT NULL DEFAULT '',
  lastname VARCHAR(100) NOT NULL DEFAULT '',
  is_admin VARCHAR(5) NULL,
  KEY idx_user_email (email)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS tbl_reader (
  id VARCHAR(191) NOT NULL PRIMARY KEY,
  port VARCHAR(20) NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS dekstopupdate (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  versi VARCHAR(20) NOT NULL,
  KEY idx_dekstopupdate_versi (versi)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS setting (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  checkintime VARCHAR(8) NOT NULL DEFAULT '14:00:00',
  checkouttime VARCHAR(8) NOT NULL DEFAULT '12:00:00'
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Rooms and packages -------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS roomdetails (
  roomid INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  roomtype VARCHAR(100) NOT NULL,
  capacity INT NOT NULL DEFAULT 2,
  rate BIGINT NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS tbl_roomnofloorassign (
  roomassignid INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  roomid INT NOT NULL,
  roomno VARCHAR(20) NOT NULL,
  status VARCHAR(2) NOT NULL DEFAULT '1',
  KEY idx_room_type (roomid, roomno),
  KEY idx_room_no (roomno),
  KEY idx_room_status (status)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS break_price (
  idbreak INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  namapaket VARCHAR(150) NOT NULL DEFAULT '',
  harga VARCHAR(20) NOT NULL DEFAULT '0'
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Guests -------------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS customerinfo (
  customerid INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  customernumber VARCHAR(10) NOT NULL,
  firstname VARCHAR(150) NOT NULL DEFAULT '',
  lastname VARCHAR(150) NOT NULL DEFAULT '',
  pitype VARCHAR(50) NOT NULL DEFAULT '',
  pid VARCHAR(100) NOT NULL DEFAULT '',
  cust_phone VARCHAR(30) NOT NULL DEFAULT '',
  pass VARCHAR(64) NOT NULL DEFAULT '',
  signupdate VARCHAR(10) NOT NULL DEFAULT '',
  balance BIGINT NOT NULL DEFAULT 0,
  UNIQUE KEY uq_customer_number (customernumber),
  KEY idx_customer_phone (cust_phone),
  KEY idx_customer_name (firstname)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Bookings and stays ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS booked_info (
  bookedid INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  booking_number VARCHAR(20) NOT NULL,
  date_time DATETIME NULL,
  roomid VARCHAR(255) NOT NULL DEFAULT '',
  nuofpeople VARCHAR(255) NOT NULL DEFAULT '',
  children VARCHAR(255) NOT NULL DEFAULT '',
  total_room VARCHAR(10) NOT NULL DEFAULT '',
  room_no VARCHAR(255) NOT NULL DEFAULT '',
  roomrate VARCHAR(500) NOT NULL DEFAULT '',
  total_price VARCHAR(20) NOT NULL DEFAULT '0',
  paid_amount VARCHAR(20) NOT NULL DEFAULT '0',
  full_guest_name VARCHAR(255) NOT NULL DEFAULT '',
  coments VARCHAR(255) NOT NULL DEFAULT '',
  checkindate DATETIME NULL,
  checkoutdate DATETIME NULL,
  cutomerid VARCHAR(20) NOT NULL DEFAULT '',
  bookingstatus VARCHAR(2) NOT NULL DEFAULT '0',
  isSeen VARCHAR(2) NOT NULL DEFAULT '1',
  -- Two workstations can never store the same booking number.
  UNIQUE KEY uq_booking_number (booking_number),
  KEY idx_booking_status (bookingstatus, bookedid),
  KEY idx_booking_status_paid (bookingstatus, paid_amount, bookedid),
  KEY idx_booking_room_no (room_no),
  KEY idx_booking_customer (cutomerid),
  KEY idx_booking_checkin (checkindate)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS booked_details (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  bookedid INT NOT NULL,
  extracheckin DATETIME NULL,
  extracheckout DATETIME NULL,
  discountamount VARCHAR(20) NOT NULL DEFAULT '0',
  payment_method VARCHAR(100) NOT NULL DEFAULT '',
  advance_amount VARCHAR(20) NOT NULL DEFAULT '0',
  advance_remarks VARCHAR(255) NOT NULL DEFAULT '',
  remarks TEXT NULL,
  booked_from VARCHAR(2) NOT NULL DEFAULT '',
  KEY idx_details_booking (bookedid)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS booked_room (
  booktempid INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  bookedid VARCHAR(20) NOT NULL,
  raid VARCHAR(20) NOT NULL DEFAULT '',
  checkin DATETIME NULL,
  checkout DATETIME NULL,
  roomid VARCHAR(20) NOT NULL DEFAULT '',
  idbreak VARCHAR(20) NOT NULL DEFAULT '0',
  room_no VARCHAR(20) NOT NULL DEFAULT '',
  nuofpeople VARCHAR(10) NOT NULL DEFAULT '',
  Child VARCHAR(10) NOT NULL DEFAULT '',
  price_room VARCHAR(20) NOT NULL DEFAULT '',
  price_break VARCHAR(20) NOT NULL DEFAULT '',
  total_price VARCHAR(20) NOT NULL DEFAULT '',
  booking_number VARCHAR(20) NULL,
  KEY idx_room_line_booking (bookedid, booktempid),
  KEY idx_room_line_number (booking_number),
  KEY idx_room_line_room (raid),
  KEY idx_room_line_break (idbreak)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS booked_temp (
  booktempid INT NOT NULL,
  bookedid VARCHAR(20) NOT NULL,
  raid VARCHAR(20) NOT NULL DEFAULT '',
  checkin DATETIME NULL,
  checkout DATETIME NULL,
  roomid VARCHAR(20) NOT NULL DEFAULT '',
  idbreak VARCHAR(20) NOT NULL DEFAULT '0',
  room_no VARCHAR(20) NOT NULL DEFAULT '',
  nuofpeople VARCHAR(10) NOT NULL DEFAULT '',
  Child VARCHAR(10) NOT NULL DEFAULT '',
  price_room VARCHAR(20) NOT NULL DEFAULT '',
  price_break VARCHAR(20) NOT NULL DEFAULT '',
  total_price VARCHAR(20) NOT NULL DEFAULT '',
  -- A cart line key is handed out once, even when two workstations draw at the same moment.
  PRIMARY KEY (booktempid),
  KEY idx_cart_booking (bookedid, booktempid),
  KEY idx_cart_room (raid),
  KEY idx_cart_break (idbreak)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Payments and accounts ------------------------------------------------------------------------
-- Booking numbers handed out to stays not yet stored (the cart is keyed by the number before
-- booked_info holds it): a number is claimed once, so two workstations never share a cart.
CREATE TABLE IF NOT EXISTS booking_number_claim (
  booking_number VARCHAR(20) NOT NULL PRIMARY KEY,
  claimed_at DATETIME NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS tbl_guestpayments (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  bookedid INT NOT NULL,
  invoice VARCHAR(10) NOT NULL,
  paydate DATETIME NULL,
  paymenttype VARCHAR(100) NOT NULL DEFAULT '',
  paymentamount VARCHAR(20) NOT NULL DEFAULT '0',
  details VARCHAR(150) NOT NULL DEFAULT '',
  book_type VARCHAR(2) NOT NULL DEFAULT '0',
  -- An invoice number is handed out once.
  UNIQUE KEY uq_invoice (invoice),
  KEY idx_payment_booking (bookedid)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS payment_method (
  payment_method_id INT NOT NULL PRIMARY KEY,
  payment_method VARCHAR(100) NOT NULL,
  KEY idx_payment_method_name (payment_method)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS acc_coa (
  HeadCode VARCHAR(50) NOT NULL PRIMARY KEY,
  HeadName VARCHAR(150) NOT NULL,
  PHeadName VARCHAR(150) NOT NULL DEFAULT '',
  KEY idx_coa_parent (PHeadName, HeadCode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS tbl_openingbalance (
  opbalance_id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  headcode VARCHAR(50) NOT NULL,
  current_balance BIGINT NOT NULL DEFAULT 0,
  KEY idx_balance_head (headcode, opbalance_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS tbl_postedbills (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  bookedid INT NOT NULL,
  taskname VARCHAR(255) NOT NULL DEFAULT '',
  scharge VARCHAR(255) NOT NULL DEFAULT '',
  special_discount VARCHAR(20) NOT NULL DEFAULT '0',
  checkoutdate DATETIME NULL,
  days VARCHAR(10) NOT NULL DEFAULT '',
  amount VARCHAR(20) NOT NULL DEFAULT '0',
  charge VARCHAR(20) NOT NULL DEFAULT '0',
  KEY idx_postedbills_booking (bookedid)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Every change of a running balance (an account or a guest) is also written here, in the same
-- transaction as the change itself, so the balances can always be proved against what was
-- posted: current balance = balance before the first posting + the sum of its postings.
CREATE TABLE IF NOT EXISTS ledger_posting (
  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  posted_at DATETIME NOT NULL,
  bookedid INT NULL,
  headcode VARCHAR(50) NULL,
  customerid INT NULL,
  amount BIGINT NOT NULL,
  source VARCHAR(30) NOT NULL DEFAULT '',
  KEY idx_posting_head (headcode),
  KEY idx_posting_customer (customerid),
  KEY idx_posting_booking (bookedid)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Key cards ------------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS card_checkin (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  roomno VARCHAR(20) NOT NULL,
  card_id VARCHAR(100) NOT NULL DEFAULT '',
  code_card VARCHAR(50) NOT NULL DEFAULT '',
  UNIQUE KEY uq_card_room (roomno),
  KEY idx_card_code (code_card)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS booked_card (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  id_card VARCHAR(50) NOT NULL,
  roomno VARCHAR(20) NOT NULL DEFAULT '',
  KEY idx_booked_card (id_card)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Number claims. A number (booking, invoice, guest) is claimed here, under this table's key,
-- in the same transaction that uses it: two desks drawing the same number at the same moment
-- collide on the key and the later one draws again. This holds on a cluster too, and whatever
-- the hotel's history holds: an older database may already have a number twice, so the tables
-- that keep the numbers can not carry a unique key of their own.
CREATE TABLE IF NOT EXISTS invoice_claim (
  invoice VARCHAR(20) NOT NULL PRIMARY KEY,
  claimed_at DATETIME NULL,
  KEY idx_invoice_claim_age (claimed_at)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS customer_number_claim (
  customernumber VARCHAR(20) NOT NULL PRIMARY KEY,
  claimed_at DATETIME NULL,
  KEY idx_customer_number_claim_age (claimed_at)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Which desk has a stay open to change it (a stored stay, or the booking number of a walk-in or
-- reservation being entered, whose cart is keyed by it). One row per booking number under the
-- primary key: two desks taking the same stay at once collide on the key (on a cluster, at
-- certification) and the later one is told who has it. The desk renews its rows while it runs
-- (renewed_at, the server's clock); a row not renewed for the set time belongs to a desk that has
-- stopped answering, and is taken over or let go together with that desk's cart.
CREATE TABLE IF NOT EXISTS stay_hold (
  booking_number VARCHAR(20) NOT NULL PRIMARY KEY,
  desk VARCHAR(40) NOT NULL,
  workstation VARCHAR(191) NOT NULL DEFAULT '',
  clerk VARCHAR(150) NOT NULL DEFAULT '',
  taken_at DATETIME NOT NULL,
  renewed_at DATETIME NOT NULL,
  KEY idx_stay_hold_desk (desk),
  KEY idx_stay_hold_renewed (renewed_at)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Which upgrades of this file the database has had. The program reads the highest level at
-- sign-in and refuses to work on a database that has not had the level it was made for.
CREATE TABLE IF NOT EXISTS velmora_schema (
  level INT NOT NULL PRIMARY KEY,
  applied_at DATETIME NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Existing databases ----------------------------------------------------------------------------
-- A hotel's own database has the tables above with fewer keys and columns (and perhaps other
-- character sets). What the program relies on is added to them here, and nothing of their rows
-- is changed or removed. Everything below looks first and does only what is missing, so a
-- second run changes nothing. Indexes are added online (rows can still be read and written
-- while they are built); a row key column is the one change that holds writes back while the
-- table is rebuilt, and only on the first run.
DELIMITER //
-- An index is wanted unless one of the table already starts with exactly these columns (the
-- hotel may have made its own, under another name).
CREATE OR REPLACE PROCEDURE velmora_want_index(IN tbl VARCHAR(64), IN idx VARCHAR(64), IN cols VARCHAR(400))
BEGIN
  CREATE TEMPORARY TABLE IF NOT EXISTS velmora_wanted_index (
    tbl VARCHAR(64) NOT NULL, idx VARCHAR(64) NOT NULL, cols VARCHAR(400) NOT NULL, seq INT NOT NULL AUTO_INCREMENT PRIMARY KEY);
  IF NOT EXISTS (
      SELECT 1 FROM (SELECT GROUP_CONCAT(LOWER(COLUMN_NAME) ORDER BY SEQ_IN_INDEX SEPARATOR ',') AS c
                     FROM information_schema.STATISTICS
                     WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = tbl GROUP BY INDEX_NAME) AS I
      WHERE I.c = LOWER(REPLACE(cols, ' ', '')) OR I.c LIKE CONCAT(LOWER(REPLACE(cols, ' ', '')), ',%')) THEN
    INSERT INTO velmora_wanted_index (tbl, idx, cols) VALUES (tbl, idx, cols);
  END IF;
END//
-- The wanted indexes of each table in one statement, so the table is read once.
CREATE OR REPLACE PROCEDURE velmora_add_wanted_indexes()
BEGIN
  DECLARE done INT DEFAULT 0;
  DECLARE t VARCHAR(64);
  DECLARE adds TEXT;
  DECLARE cur CURSOR FOR
    SELECT tbl, GROUP_CONCAT(CONCAT('ADD INDEX `', idx, '` (', cols, ')') ORDER BY seq SEPARATOR ', ')
    FROM velmora_wanted_index GROUP BY tbl;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET done = 1;
  CREATE TEMPORARY TABLE IF NOT EXISTS velmora_wanted_index (
    tbl VARCHAR(64) NOT NULL, idx VARCHAR(64) NOT NULL, cols VARCHAR(400) NOT NULL, seq INT NOT NULL AUTO_INCREMENT PRIMARY KEY);
  OPEN cur;
  each_table: LOOP
    FETCH cur INTO t, adds;
    IF done THEN LEAVE each_table; END IF;
    SET @velmora_ddl = CONCAT('ALTER TABLE `', t, '` ', adds, ', ALGORITHM=INPLACE, LOCK=NONE');
    PREPARE s FROM @velmora_ddl;
    EXECUTE s;
    DEALLOCATE PREPARE s;
  END LOOP;
  CLOSE cur;
  DROP TEMPORARY TABLE velmora_wanted_index;
END//
-- A key of its own for each row of a table whose rows have none (the program tells rows apart
-- by it): a hidden column, so that the hotel's other programs, which may read "SELECT *" or
-- insert without naming columns, see the table as before. Existing rows are numbered in the
-- order they were stored.
CREATE OR REPLACE PROCEDURE velmora_add_row_key(IN tbl VARCHAR(64))
BEGIN
  IF NOT EXISTS (SELECT 1 FROM information_schema.COLUMNS
                 WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = tbl AND COLUMN_NAME = 'id') THEN
    IF EXISTS (SELECT 1 FROM information_schema.TABLE_CONSTRAINTS
               WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = tbl AND CONSTRAINT_TYPE = 'PRIMARY KEY') THEN
      SET @velmora_ddl = CONCAT('ALTER TABLE `', tbl, '` ADD COLUMN id INT NOT NULL AUTO_INCREMENT INVISIBLE, ',
                                'ADD UNIQUE KEY uq_', tbl, '_id (id)');
    ELSE
      SET @velmora_ddl = CONCAT('ALTER TABLE `', tbl, '` ADD COLUMN id INT NOT NULL AUTO_INCREMENT INVISIBLE, ',
                                'ADD PRIMARY KEY (id)');
    END IF;
    PREPARE s FROM @velmora_ddl;
    EXECUTE s;
    DEALLOCATE PREPARE s;
  END IF;
END//
DELIMITER ;

CALL velmora_add_row_key('booked_details');
CALL velmora_add_row_key('tbl_guestpayments');

-- A cart line key is handed out once: the key of the cart table decides when two desks draw at
-- the same moment. A cart left with a key twice (by an older program) keeps an ordinary index
-- instead; its stays still open, and new lines are drawn past it.
SET @velmora_cart_keyed = EXISTS (SELECT 1 FROM information_schema.TABLE_CONSTRAINTS
                                  WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'booked_temp'
                                    AND CONSTRAINT_TYPE = 'PRIMARY KEY')
  OR EXISTS (SELECT booktempid FROM booked_temp GROUP BY booktempid HAVING COUNT(*) > 1);
SET @velmora_ddl = IF(@velmora_cart_keyed, 'DO 0', 'ALTER TABLE booked_temp ADD PRIMARY KEY (booktempid)');
PREPARE s FROM @velmora_ddl;
EXECUTE s;
DEALLOCATE PREPARE s;

-- Every look-up and list of the program has an index behind it.
CALL velmora_want_index('user', 'idx_user_email', 'email');
CALL velmora_want_index('tbl_reader', 'idx_reader_id', 'id');
CALL velmora_want_index('dekstopupdate', 'idx_dekstopupdate_versi', 'versi');
CALL velmora_want_index('roomdetails', 'idx_room_type_key', 'roomid');
CALL velmora_want_index('tbl_roomnofloorassign', 'idx_room_key', 'roomassignid');
CALL velmora_want_index('tbl_roomnofloorassign', 'idx_room_type', 'roomid, roomno');
CALL velmora_want_index('tbl_roomnofloorassign', 'idx_room_no', 'roomno');
CALL velmora_want_index('tbl_roomnofloorassign', 'idx_room_status', 'status');
CALL velmora_want_index('customerinfo', 'idx_customer_number', 'customernumber');
CALL velmora_want_index('customerinfo', 'idx_customer_phone', 'cust_phone');
CALL velmora_want_index('customerinfo', 'idx_customer_name', 'firstname');
CALL velmora_want_index('booked_info', 'idx_booking_number', 'booking_number');
CALL velmora_want_index('booked_info', 'idx_booking_status', 'bookingstatus, bookedid');
CALL velmora_want_index('booked_info', 'idx_booking_status_paid', 'bookingstatus, paid_amount, bookedid');
CALL velmora_want_index('booked_info', 'idx_booking_room_no', 'room_no');
CALL velmora_want_index('booked_info', 'idx_booking_customer', 'cutomerid');
CALL velmora_want_index('booked_info', 'idx_booking_checkin', 'checkindate');
-- The lists: each one reads its stays through an index that holds its status in the order it
-- shows them, with the keys it joins by; its search through one that also holds what is searched.
CALL velmora_want_index('booked_info', 'idx_booking_list', 'bookingstatus, bookedid, roomid, cutomerid');
CALL velmora_want_index('booked_info', 'idx_booking_pending_list', 'bookingstatus, paid_amount, bookedid, roomid, cutomerid');
CALL velmora_want_index('booked_info', 'idx_booking_search', 'bookingstatus, booking_number, room_no, full_guest_name');
CALL velmora_want_index('booked_info', 'idx_booking_pending_search',
                        'bookingstatus, paid_amount, booking_number, room_no, full_guest_name');
CALL velmora_want_index('booked_info', 'idx_booking_arrival', 'bookingstatus, checkindate');
CALL velmora_want_index('booked_details', 'idx_details_booking', 'bookedid');
CALL velmora_want_index('booked_room', 'idx_room_line_booking', 'bookedid, booktempid');
CALL velmora_want_index('booked_room', 'idx_room_line_number', 'booking_number');
CALL velmora_want_index('booked_room', 'idx_room_line_room', 'raid');
-- Whether a breakfast package is still named by a stored line or a cart line.
CALL velmora_want_index('booked_room', 'idx_room_line_break', 'idbreak');
CALL velmora_want_index('booked_temp', 'idx_cart_key', 'booktempid');
CALL velmora_want_index('booked_temp', 'idx_cart_booking', 'bookedid, booktempid');
CALL velmora_want_index('booked_temp', 'idx_cart_room', 'raid');
CALL velmora_want_index('booked_temp', 'idx_cart_break', 'idbreak');
CALL velmora_want_index('tbl_guestpayments', 'idx_payment_invoice', 'invoice');
CALL velmora_want_index('tbl_guestpayments', 'idx_payment_booking', 'bookedid');
CALL velmora_want_index('payment_method', 'idx_payment_method_key', 'payment_method_id');
CALL velmora_want_index('payment_method', 'idx_payment_method_name', 'payment_method');
CALL velmora_want_index('acc_coa', 'idx_coa_head', 'HeadCode');
CALL velmora_want_index('acc_coa', 'idx_coa_parent', 'PHeadName, HeadCode');
CALL velmora_want_index('tbl_openingbalance', 'idx_balance_head', 'headcode, opbalance_id');
CALL velmora_want_index('tbl_postedbills', 'idx_postedbills_booking', 'bookedid');
CALL velmora_want_index('card_checkin', 'idx_card_room', 'roomno');
CALL velmora_want_index('card_checkin', 'idx_card_code', 'code_card');
CALL velmora_want_index('booked_card', 'idx_booked_card', 'id_card');
CALL velmora_add_wanted_indexes();

-- The lists show a stay once for each of its details rows, and only when its room type and guest
-- are stored (the join of four tables). Counting that join costs a look-up in three tables per
-- stay of the list; instead a list is counted from its own index and corrected by the stays shown
-- other than once, which this table holds (shown = how often the stay is listed: 0 when its
-- details, room type or guest is missing, 2 or more with doubled details rows). The triggers
-- below keep it exact whatever writes these tables: a booking or details row costs one look-up
-- of its own; a new guest or room type looks only among the stays held here; deleting a guest or
-- room type (something the desk program never does) reads every booking once.
SET @velmora_new_listing = NOT EXISTS (SELECT 1 FROM information_schema.TABLES
                                      WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'stay_listing_exception');
CREATE TABLE IF NOT EXISTS stay_listing_exception (
  bookedid INT NOT NULL PRIMARY KEY,
  shown INT NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The guest search of the stay screen finds guests whose mobile number contains the digits typed.
-- "Contains" can not be answered by the phone index, so every tail of every number (from each
-- character to its end, at least four characters long) is kept here: the numbers that contain
-- the digits are those with a tail that begins with them, an index range. Kept by the triggers
-- below; bytes, compared as the search compares them.
SET @velmora_new_tails = NOT EXISTS (SELECT 1 FROM information_schema.TABLES
                                    WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'customer_phone_tail');
CREATE TABLE IF NOT EXISTS customer_phone_tail (
  tail VARBINARY(120) NOT NULL,
  customerid INT NOT NULL,
  PRIMARY KEY (tail, customerid),
  KEY idx_phone_tail_guest (customerid)
) ENGINE=InnoDB;

-- The join compares the text keys of a booking with the number keys of room types and guests as
-- numbers: a two-room booking's '2,3' counts as room type 2, with a warning. The triggers (which
-- keep the mode they are made with) and the fill below compare the same way without strict mode
-- turning that warning into an error that would refuse the booking.
SET @velmora_sql_mode = @@SESSION.sql_mode;
SET SESSION sql_mode = 'ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION';
-- Every trigger below is one or two short calls: the work is in stored procedures. The server
-- parses a table's triggers each time it opens the table anew, and a statement interrupted while
-- it does so (a cluster aborting it for a conflicting write from another node, a statement time
-- limit, KILL) leaves the triggers marked as unparseable in the table cache, so that every later
-- statement on that table fails ("Trigger ... has an error in its body") until the table leaves
-- the cache. A one-line trigger gives that interruption almost nothing to cut; a procedure is
-- parsed once per connection, and one whose parse was cut is not kept but parsed again.
DELIMITER //
-- How often the stay is listed (the count of the four-table join), kept in stay_listing_exception
-- when it is not once. The one place this is worked out for a single stay.
CREATE OR REPLACE PROCEDURE stay_listing_recount(IN stay INT)
MODIFIES SQL DATA
BEGIN
  DECLARE shown INT DEFAULT (SELECT (SELECT COUNT(*) FROM booked_details AS B WHERE B.bookedid = A.bookedid)
      * EXISTS (SELECT 1 FROM roomdetails AS C WHERE C.roomid = A.roomid)
      * EXISTS (SELECT 1 FROM customerinfo AS D WHERE D.customerid = A.cutomerid)
    FROM booked_info AS A WHERE A.bookedid = stay);
  IF shown IS NULL OR shown = 1 THEN
    DELETE FROM stay_listing_exception WHERE bookedid = stay;
  ELSE
    INSERT INTO stay_listing_exception (bookedid, shown) VALUES (stay, shown) ON DUPLICATE KEY UPDATE shown = VALUES(shown);
  END IF;
END//
-- The stays of a guest (every one, or only those listed other than once: a new guest can only
-- make such a stay listed once), counted again.
CREATE OR REPLACE PROCEDURE stay_listing_recount_guest(IN guest INT, IN held_only INT)
MODIFIES SQL DATA
BEGIN
  DECLARE done INT DEFAULT 0;
  DECLARE stay INT;
  DECLARE every_stay CURSOR FOR SELECT A.bookedid FROM booked_info AS A WHERE A.cutomerid = guest;
  DECLARE held CURSOR FOR SELECT A.bookedid FROM stay_listing_exception AS E0
    JOIN booked_info AS A ON A.bookedid = E0.bookedid WHERE A.cutomerid = guest;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET done = 1;
  IF held_only THEN
    OPEN held;
    read_held: LOOP
      FETCH held INTO stay;
      IF done THEN LEAVE read_held; END IF;
      CALL stay_listing_recount(stay);
    END LOOP;
    CLOSE held;
  ELSE
    OPEN every_stay;
    read_every: LOOP
      FETCH every_stay INTO stay;
      IF done THEN LEAVE read_every; END IF;
      CALL stay_listing_recount(stay);
    END LOOP;
    CLOSE every_stay;
  END IF;
END//
-- The same for the stays of a room type.
CREATE OR REPLACE PROCEDURE stay_listing_recount_room_type(IN room_type INT, IN held_only INT)
MODIFIES SQL DATA
BEGIN
  DECLARE done INT DEFAULT 0;
  DECLARE stay INT;
  DECLARE every_stay CURSOR FOR SELECT A.bookedid FROM booked_info AS A WHERE A.roomid = room_type;
  DECLARE held CURSOR FOR SELECT A.bookedid FROM stay_listing_exception AS E0
    JOIN booked_info AS A ON A.bookedid = E0.bookedid WHERE A.roomid = room_type;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET done = 1;
  IF held_only THEN
    OPEN held;
    read_held: LOOP
      FETCH held INTO stay;
      IF done THEN LEAVE read_held; END IF;
      CALL stay_listing_recount(stay);
    END LOOP;
    CLOSE held;
  ELSE
    OPEN every_stay;
    read_every: LOOP
      FETCH every_stay INTO stay;
      IF done THEN LEAVE read_every; END IF;
      CALL stay_listing_recount(stay);
    END LOOP;
    CLOSE every_stay;
  END IF;
END//
-- Every tail of a guest's mobile number (four characters or more), as the guest search reads them.
CREATE OR REPLACE PROCEDURE guest_phone_tails_store(IN guest INT, IN phone VARCHAR(30))
MODIFIES SQL DATA
BEGIN
  DECLARE n INT DEFAULT 1;
  WHILE n <= CHAR_LENGTH(phone) - 3 DO
    INSERT IGNORE INTO customer_phone_tail (tail, customerid) VALUES (CAST(SUBSTRING(phone, n) AS BINARY), guest);
    SET n = n + 1;
  END WHILE;
END//
CREATE OR REPLACE TRIGGER stay_listing_booking_added AFTER INSERT ON booked_info FOR EACH ROW
CALL stay_listing_recount(NEW.bookedid)//
CREATE OR REPLACE TRIGGER stay_listing_booking_changed AFTER UPDATE ON booked_info FOR EACH ROW
IF NOT (BINARY NEW.bookedid <=> BINARY OLD.bookedid) OR NOT (BINARY NEW.roomid <=> BINARY OLD.roomid) OR NOT (BINARY NEW.cutomerid <=> BINARY OLD.cutomerid) THEN
  DELETE FROM stay_listing_exception WHERE bookedid = OLD.bookedid;
  CALL stay_listing_recount(NEW.bookedid);
END IF//
CREATE OR REPLACE TRIGGER stay_listing_booking_removed AFTER DELETE ON booked_info FOR EACH ROW
DELETE FROM stay_listing_exception WHERE bookedid = OLD.bookedid//
CREATE OR REPLACE TRIGGER stay_listing_details_added AFTER INSERT ON booked_details FOR EACH ROW
CALL stay_listing_recount(NEW.bookedid)//
CREATE OR REPLACE TRIGGER stay_listing_details_changed AFTER UPDATE ON booked_details FOR EACH ROW
IF NOT (BINARY NEW.bookedid <=> BINARY OLD.bookedid) THEN
  CALL stay_listing_recount(OLD.bookedid);
  CALL stay_listing_recount(NEW.bookedid);
END IF//
CREATE OR REPLACE TRIGGER stay_listing_details_removed AFTER DELETE ON booked_details FOR EACH ROW
CALL stay_listing_recount(OLD.bookedid)//
CREATE OR REPLACE TRIGGER stay_listing_guest_added AFTER INSERT ON customerinfo FOR EACH ROW
CALL stay_listing_recount_guest(NEW.customerid, 1)//
CREATE OR REPLACE TRIGGER stay_listing_guest_changed AFTER UPDATE ON customerinfo FOR EACH ROW
IF NOT (BINARY NEW.customerid <=> BINARY OLD.customerid) THEN
  CALL stay_listing_recount_guest(OLD.customerid, 0);
  CALL stay_listing_recount_guest(NEW.customerid, 1);
END IF//
CREATE OR REPLACE TRIGGER stay_listing_guest_removed AFTER DELETE ON customerinfo FOR EACH ROW
CALL stay_listing_recount_guest(OLD.customerid, 0)//
CREATE OR REPLACE TRIGGER stay_listing_room_type_added AFTER INSERT ON roomdetails FOR EACH ROW
CALL stay_listing_recount_room_type(NEW.roomid, 1)//
CREATE OR REPLACE TRIGGER stay_listing_room_type_changed AFTER UPDATE ON roomdetails FOR EACH ROW
IF NOT (BINARY NEW.roomid <=> BINARY OLD.roomid) THEN
  CALL stay_listing_recount_room_type(OLD.roomid, 0);
  CALL stay_listing_recount_room_type(NEW.roomid, 1);
END IF//
CREATE OR REPLACE TRIGGER stay_listing_room_type_removed AFTER DELETE ON roomdetails FOR EACH ROW
CALL stay_listing_recount_room_type(OLD.roomid, 0)//
CREATE OR REPLACE TRIGGER guest_phone_tails_added AFTER INSERT ON customerinfo FOR EACH ROW
CALL guest_phone_tails_store(NEW.customerid, NEW.cust_phone)//
CREATE OR REPLACE TRIGGER guest_phone_tails_changed AFTER UPDATE ON customerinfo FOR EACH ROW
IF NOT (BINARY NEW.cust_phone <=> BINARY OLD.cust_phone) OR NOT (NEW.customerid <=> OLD.customerid) THEN
  DELETE FROM customer_phone_tail WHERE customerid = OLD.customerid;
  CALL guest_phone_tails_store(NEW.customerid, NEW.cust_phone);
END IF//
CREATE OR REPLACE TRIGGER guest_phone_tails_removed AFTER DELETE ON customerinfo FOR EACH ROW
DELETE FROM customer_phone_tail WHERE customerid = OLD.customerid//
DELIMITER ;

-- Worked out from the tables when the database first has this upgrade (a database made before
-- it, or a hotel's own) or the table is new. Afterwards the triggers keep it exact, and a second run of this file
-- leaves it alone: counting every stay again would hold the desks' saves back while it reads.
-- (Tables emptied with TRUNCATE, which fires no trigger, are counted again by deleting the
-- level row: DELETE FROM velmora_schema WHERE level = 1; then running this file.)
SET @velmora_recount = @velmora_new_listing OR NOT EXISTS (SELECT 1 FROM velmora_schema WHERE level = 1);
-- In slices of 10,000 stays, each in a transaction of its own, so that a desk saving meanwhile
-- waits for one slice at most (about half a second on a million bookings) instead of the whole
-- count; the triggers keep the slices already done exact. The last slice reaches to the end, so
-- stays stored while it runs are counted too. A slice that meets a desk's save in a deadlock is
-- rolled back and done again.
DELIMITER //
CREATE OR REPLACE PROCEDURE velmora_recount_listing()
BEGIN
  DECLARE lo INT DEFAULT 0;
  DECLARE top INT;
  DECLARE again INT DEFAULT 0;
  DECLARE tries INT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR 1213, 1205 SET again = 1;
  IF @velmora_recount THEN
    SELECT COALESCE(MAX(bookedid), 0) INTO top FROM booked_info;
    REPEAT
      SET again = 0;
      START TRANSACTION;
      DELETE FROM stay_listing_exception WHERE bookedid > lo AND (bookedid <= lo + 10000 OR lo + 10000 >= top);
      IF again = 0 THEN
        INSERT INTO stay_listing_exception (bookedid, shown)
          SELECT X.bookedid, X.shown FROM (SELECT A.bookedid, (SELECT COUNT(*) FROM booked_details AS B WHERE B.bookedid = A.bookedid)
          * EXISTS (SELECT 1 FROM roomdetails AS C WHERE C.roomid = A.roomid)
          * EXISTS (SELECT 1 FROM customerinfo AS D WHERE D.customerid = A.cutomerid) AS shown
          FROM booked_info AS A WHERE A.bookedid > lo AND (A.bookedid <= lo + 10000 OR lo + 10000 >= top)) AS X
          WHERE X.shown <> 1;
      END IF;
      IF again = 0 THEN COMMIT; SET lo = lo + 10000; SET tries = 0;
      ELSE ROLLBACK; SET tries = tries + 1; END IF;
      IF tries > 50 THEN SIGNAL SQLSTATE '40001' SET MESSAGE_TEXT = 'listing recount: too many deadlocks'; END IF;
    UNTIL lo >= top END REPEAT;
  END IF;
END//
-- The tails of every guest's number, when their table is new (decided before it is made: a guest
-- registered while this runs would make it look filled). In slices of 10,000 guests; a tail
-- already there (that guest's trigger wrote it) is left as it is.
CREATE OR REPLACE PROCEDURE velmora_fill_tails()
BEGIN
  DECLARE lo INT DEFAULT 0;
  DECLARE top INT;
  DECLARE again INT DEFAULT 0;
  DECLARE tries INT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR 1213, 1205 SET again = 1;
  IF @velmora_new_tails THEN
    SELECT COALESCE(MAX(customerid), 0) INTO top FROM customerinfo;
    REPEAT
      SET again = 0;
      INSERT IGNORE INTO customer_phone_tail (tail, customerid)
        SELECT CAST(SUBSTRING(G.cust_phone, S.seq) AS BINARY), G.customerid
        FROM customerinfo AS G JOIN seq_1_to_30 AS S ON S.seq <= CHAR_LENGTH(G.cust_phone) - 3
        WHERE G.customerid > lo AND G.customerid <= lo + 10000;
      IF again = 0 THEN SET lo = lo + 10000; SET tries = 0; ELSE SET tries = tries + 1; END IF;
      IF tries > 50 THEN SIGNAL SQLSTATE '40001' SET MESSAGE_TEXT = 'phone tails: too many deadlocks'; END IF;
    UNTIL lo >= top END REPEAT;
  END IF;
END//
DELIMITER ;
CALL velmora_recount_listing();
DROP PROCEDURE velmora_recount_listing;
CALL velmora_fill_tails();
DROP PROCEDURE velmora_fill_tails;
SET SESSION sql_mode = @velmora_sql_mode;

-- What a first sign-in needs: this program's version is a released one (a desk whose version is
-- not listed starts the updater instead), and the default check-in and check-out times exist.
INSERT INTO dekstopupdate (versi) SELECT '02' FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM dekstopupdate WHERE versi = '02');
INSERT INTO setting (checkintime, checkouttime) SELECT '14:00:00', '12:00:00' FROM DUAL
  WHERE NOT EXISTS (SELECT 1 FROM setting);

DROP PROCEDURE IF EXISTS velmora_want_index;
DROP PROCEDURE IF EXISTS velmora_add_wanted_indexes;
DROP PROCEDURE IF EXISTS velmora_add_row_key;
-- Last, so that a run cut short is not taken for a finished one. Level 2: the desks' holds on
-- stays (stay_hold, made above on a database that lacks it).
INSERT IGNORE INTO velmora_schema (level, applied_at) VALUES (1, NOW());
INSERT IGNORE INTO velmora_schema (level, applied_at) VALUES (2, NOW());
