#pragma once
// The arcade receipt: a banner, the run's rank and score, a voucher code taken
// from "promocodes.txt" and the address where the code is redeemed, laid out
// in 23 columns for the receipt printer.
#include <cstdint>
#include <string>

// The voucher file's last code, removed from the file; "promocodes.txt missing"
// when there is no file and "No codes avalaible" when it holds none or cannot be
// read or saved. Lines end in CR LF; a file with LF line ends is cut at its LF, so
// the code before keeps every byte. The file is saved without the code (whole,
// on the disk) before the code is returned: a code is never handed out twice,
// whenever the game is stopped.
std::string takePromoCode();

// The receipt's text, every line ending in a line feed.
std::string receiptText(int32_t rank, int32_t score, const std::string& code,
                        const std::string& redeemAddress);


// Prints the receipt through the printer extension. Without the extension no
// code is taken from the voucher file, where it would be lost.
void printReceipt(int32_t rank, int32_t score);
