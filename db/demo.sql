-- The demo hotel: rooms in every state, packages, payment modes, ledger accounts, two staff
-- accounts, a few guests, reservations and stays in the house (one of them overdue).
-- Dates are set relative to the day the demo is loaded.
SET NAMES utf8mb4;

INSERT INTO `user` (email, password, firstname, is_admin) VALUES
  ('admin@velmora.test', MD5('admin123'), 'Ayu', '1'),
  ('desk@velmora.test', MD5('desk123'), 'Budi', '0');

INSERT INTO dekstopupdate (versi) VALUES ('01');
INSERT INTO setting (checkintime, checkouttime) VALUES ('14:00:00', '12:00:00');

INSERT INTO roomdetails (roomid, roomtype, capacity, rate) VALUES
  (1, 'Standard', 2, 450000),
  (2, 'Superior', 2, 600000),
  (3, 'Deluxe', 3, 850000),
  (4, 'Family Suite', 4, 1350000);

-- Floors 1 to 3 of Standard, Superior and Deluxe rooms, and the family suites on floor 4.
INSERT INTO tbl_roomnofloorassign (roomassignid, roomid, roomno, status) VALUES
  (1, 1, '101', '4'), (2, 1, '102', '1'), (3, 1, '103', '1'), (4, 1, '104', '3'),
  (5, 1, '105', '1'), (6, 1, '106', '2'), (7, 1, '107', '1'), (8, 1, '108', '1'),
  (9, 2, '201', '4'), (10, 2, '202', '1'), (11, 2, '203', '1'), (12, 2, '204', '5'),
  (13, 2, '205', '1'), (14, 2, '206', '4'), (15, 2, '207', '1'), (16, 2, '208', '2'),
  (17, 3, '301', '1'), (18, 3, '302', '4'), (19, 3, '303', '1'), (20, 3, '304', '3'),
  (21, 3, '305', '1'), (22, 3, '306', '2'), (23, 3, '307', '1'), (24, 3, '308', '1'),
  (25, 4, '401', '1'), (26, 4, '402', '4'), (27, 4, '403', '1'), (28, 4, '404', '5'),
  (29, 4, '405', '1'), (30, 4, '406', '1'), (31, 4, '407', '3'), (32, 4, '408', '1');

INSERT INTO break_price (idbreak, namapaket, harga) VALUES
  (1, 'Continental Breakfast', '75000'),
  (2, 'Indonesian Breakfast', '90000'),
  (3, 'Full Buffet Breakfast', '150000');

INSERT INTO payment_method (payment_method_id, payment_method) VALUES
  (1, 'Cash Payment'), (2, 'Bank Transfer'), (3, 'Corporate'), (4, 'Credit Card');

INSERT INTO acc_coa (HeadCode, HeadName, PHeadName) VALUES
  ('1020101', 'Cash In Hand', 'Cash & Cash Equivalent'),
  ('1020102', 'Petty Cash', 'Cash & Cash Equivalent'),
  ('1020201', 'Bank Central Asia', 'Cash At Bank'),
  ('1020202', 'Bank Mandiri', 'Cash At Bank'),
  ('1020203', 'Bank Negara Indonesia', 'Cash At Bank'),
  ('30301', 'Room Revenue', 'Revenue');

INSERT INTO tbl_openingbalance (opbalance_id, headcode, current_balance) VALUES
  (1, '1020101', 25000000), (2, '1020102', 2000000), (3, '1020201', 150000000),
  (4, '1020202', 90000000), (5, '1020203', 60000000), (6, '30301', 0);

INSERT INTO card_checkin (roomno, card_id, code_card) VALUES
  ('101', '0A 1B 2C 3D 4E 5F 60 71 82 93 A4 B5 C6 D7 E8 F9', ''),
  ('102', '0A1B2C3D4E5F607182930000B5C6D7E8', ''),
  ('103', '11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF 00', ''),
  ('201', '21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F 20', ''),
  ('202', '31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F 30', ''),
  ('301', '41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 40', ''),
  ('302', '51 52 53 54 55 56 57 58 59 5A 5B 5C 5D 5E 5F 50', ''),
  ('401', '61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 60', '');

INSERT INTO customerinfo (customerid, customernumber, firstname, lastname, pitype, pid, cust_phone, pass, signupdate, balance) VALUES
  (1, '0001', 'Mr Andi', 'Wijaya', 'KTP', '3171010101900001', '081211110001', MD5('081211110001'), DATE_FORMAT(CURDATE() - INTERVAL 60 DAY, '%Y-%m-%d'), 0),
  (2, '0002', 'Mrs Sari', 'Lestari', 'KTP', '3171010101900002', '081211110002', MD5('081211110002'), DATE_FORMAT(CURDATE() - INTERVAL 40 DAY, '%Y-%m-%d'), 0),
  (3, '0003', 'Ms Clara', 'Hutapea', 'Passport', 'B1234567', '081211110003', MD5('081211110003'), DATE_FORMAT(CURDATE() - INTERVAL 30 DAY, '%Y-%m-%d'), 0),
  (4, '0004', 'Dr Rahmat', 'Hidayat', 'KTP', '3171010101900004', '081211110004', MD5('081211110004'), DATE_FORMAT(CURDATE() - INTERVAL 20 DAY, '%Y-%m-%d'), 0),
  (5, '0005', 'Mr John', 'Miller', 'Passport', 'X9876543', '081211110005', MD5('081211110005'), DATE_FORMAT(CURDATE() - INTERVAL 10 DAY, '%Y-%m-%d'), 0),
  (6, '0006', 'Engineer Putu', 'Adnyana', 'KTP', '5171010101900006', '081211110006', MD5('081211110006'), DATE_FORMAT(CURDATE() - INTERVAL 5 DAY, '%Y-%m-%d'), 0),
  (7, '0007', 'Ms Dewi', 'Anggraini', 'SIM', 'SIM-22001', '081211110007', MD5('081211110007'), DATE_FORMAT(CURDATE() - INTERVAL 2 DAY, '%Y-%m-%d'), 0);

-- Stays in the house (status 4); the first one should have left at noon today.
INSERT INTO booked_info (bookedid, booking_number, date_time, roomid, nuofpeople, children, total_room, room_no, roomrate, total_price, paid_amount, full_guest_name, coments, checkindate, checkoutdate, cutomerid, bookingstatus, isSeen) VALUES
  (1, '00000001', NOW() - INTERVAL 2 DAY, '1', '2', '0', '1', '101', '900000', '900000', '900000', 'Mr Andi Wijaya', 'Check In From Ayu',
     CONCAT(CURDATE() - INTERVAL 2 DAY, ' 14:00:00'), CONCAT(CURDATE(), ' 00:00:00') - INTERVAL 1 MINUTE, '1', '4', '1'),
  (2, '00000002', NOW() - INTERVAL 1 DAY, '2', '2', '1', '1', '201', '1200000', '1200000', '1200000', 'Mrs Sari Lestari', 'Check In From Ayu',
     CONCAT(CURDATE() - INTERVAL 1 DAY, ' 14:00:00'), CONCAT(CURDATE() + INTERVAL 1 DAY, ' 12:00:00'), '2', '4', '1'),
  (3, '00000003', NOW() - INTERVAL 1 DAY, '2,3', '2,2', '0,1', '2', '206,302', '1200000,1700000', '2900000', '1500000', 'Dr Rahmat Hidayat', 'Check In From Budi',
     CONCAT(CURDATE() - INTERVAL 1 DAY, ' 14:00:00'), CONCAT(CURDATE() + INTERVAL 1 DAY, ' 12:00:00'), '4', '4', '1'),
  (4, '00000004', NOW(), '4', '3', '1', '1', '402', '2700000', '2700000', '2700000', 'Mr John Miller', 'Check In From Budi',
     CONCAT(CURDATE(), ' 14:00:00'), CONCAT(CURDATE() + INTERVAL 2 DAY, ' 12:00:00'), '5', '4', '1'),
-- Reservations (status 0): one arriving today, two later.
  (5, '00000005', NOW() - INTERVAL 3 DAY, '1', '1', '0', '1', '106', '450000', '450000', '0', 'Ms Clara Hutapea', 'Booking From Ayu',
     CONCAT(CURDATE(), ' 14:00:00'), CONCAT(CURDATE() + INTERVAL 1 DAY, ' 12:00:00'), '3', '0', '1'),
  (6, '00000006', NOW() - INTERVAL 1 DAY, '2', '2', '0', '1', '208', '1200000', '1200000', '0', 'Engineer Putu Adnyana', 'Booking From Budi',
     CONCAT(CURDATE() + INTERVAL 2 DAY, ' 14:00:00'), CONCAT(CURDATE() + INTERVAL 4 DAY, ' 12:00:00'), '6', '0', '1'),
  (7, '00000007', NOW(), '3', '2', '0', '1', '306', '1700000', '1700000', '0', 'Ms Dewi Anggraini', 'Booking From Ayu',
     CONCAT(CURDATE() + INTERVAL 5 DAY, ' 14:00:00'), CONCAT(CURDATE() + INTERVAL 7 DAY, ' 12:00:00'), '7', '0', '1'),
-- A corporate stay checked out with its payment pending, and one settled stay.
  (8, '00000008', NOW() - INTERVAL 4 DAY, '3', '2', '0', '1', '304', '1700000', '1700000', '0', 'Dr Rahmat Hidayat', 'Check Out From Ayu',
     CONCAT(CURDATE() - INTERVAL 4 DAY, ' 14:00:00'), CONCAT(CURDATE() - INTERVAL 2 DAY, ' 12:00:00'), '4', '5', '1'),
  (9, '00000009', NOW() - INTERVAL 3 DAY, '1', '2', '0', '1', '104', '450000', '450000', '450000', 'Mr Andi Wijaya', 'Check Out From Budi',
     CONCAT(CURDATE() - INTERVAL 4 DAY, ' 14:00:00'), CONCAT(CURDATE() - INTERVAL 3 DAY, ' 12:00:00'), '1', '5', '0');

INSERT INTO booked_details (bookedid, extracheckin, extracheckout, discountamount, payment_method, advance_amount, advance_remarks, remarks, booked_from)
SELECT bookedid, checkindate, checkoutdate, '0',
       CASE WHEN bookedid = 8 THEN 'Corporate' WHEN bookedid IN (3, 6) THEN 'Bank Transfer' ELSE 'Cash Payment' END,
       paid_amount, '', '', '0'
FROM booked_info;

INSERT INTO booked_room (booktempid, bookedid, raid, checkin, checkout, roomid, idbreak, room_no, nuofpeople, Child, price_room, price_break, total_price, booking_number) VALUES
  (1, '00000001', '1', NOW() - INTERVAL 2 DAY, CONCAT(CURDATE(), ' 00:00:00') - INTERVAL 1 MINUTE, '1', '0', '101', '2', '0', '450000', '', '900000', '00000001'),
  (2, '00000002', '9', NOW() - INTERVAL 1 DAY, CONCAT(CURDATE() + INTERVAL 1 DAY, ' 12:00:00'), '2', '0', '201', '2', '1', '600000', '', '1200000', '00000002'),
  (3, '00000003', '14', NOW() - INTERVAL 1 DAY, CONCAT(CURDATE() + INTERVAL 1 DAY, ' 12:00:00'), '2', '0', '206', '2', '0', '600000', '', '1200000', '00000003'),
  (4, '00000003', '18', NOW() - INTERVAL 1 DAY, CONCAT(CURDATE() + INTERVAL 1 DAY, ' 12:00:00'), '3', '0', '302', '2', '1', '850000', '', '1700000', '00000003'),
  (5, '00000004', '26', NOW(), CONCAT(CURDATE() + INTERVAL 2 DAY, ' 12:00:00'), '4', '0', '402', '3', '1', '1350000', '', '2700000', '00000004'),
  (6, '00000005', '6', NOW() - INTERVAL 3 DAY, CONCAT(CURDATE() + INTERVAL 1 DAY, ' 12:00:00'), '1', '0', '106', '1', '0', '450000', '', '450000', '00000005'),
  (7, '00000006', '16', NOW() - INTERVAL 1 DAY, CONCAT(CURDATE() + INTERVAL 4 DAY, ' 12:00:00'), '2', '0', '208', '2', '0', '600000', '', '1200000', '00000006'),
  (8, '00000007', '22', NOW(), CONCAT(CURDATE() + INTERVAL 7 DAY, ' 12:00:00'), '3', '0', '306', '2', '0', '850000', '', '1700000', '00000007'),
  (9, '00000008', '20', NOW() - INTERVAL 4 DAY, CONCAT(CURDATE() - INTERVAL 2 DAY, ' 12:00:00'), '3', '0', '304', '2', '0', '850000', '', '1700000', '00000008'),
  (10, '00000009', '4', NOW() - INTERVAL 4 DAY, CONCAT(CURDATE() - INTERVAL 3 DAY, ' 12:00:00'), '1', '0', '104', '2', '0', '450000', '', '450000', '00000009');

INSERT INTO tbl_guestpayments (bookedid, invoice, paydate, paymenttype, paymentamount, details, book_type) VALUES
  (1, '000001', NOW() - INTERVAL 2 DAY, 'Cash Payment', '900000', 'Cash', '0'),
  (2, '000002', NOW() - INTERVAL 1 DAY, 'Cash Payment', '1200000', 'Cash', '0'),
  (3, '000003', NOW() - INTERVAL 1 DAY, 'Bank Transfer', '1500000', 'Bank Central Asia', '0'),
  (4, '000004', NOW(), 'Cash Payment', '2700000', 'Cash', '0'),
  (9, '000005', NOW() - INTERVAL 3 DAY, 'Cash Payment', '450000', 'Cash', '0');
