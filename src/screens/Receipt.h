#pragma once
// The arcade receipt: a banner, the run's rank and score, a voucher code taken
// from "promocodes.txt" and the address where the code is redeemed, laid out
// in 23 columns for the receipt printer.
#include <cstdint>
#include <string>

// The voucher file's last code, removed from the file; "promocodes.txt missing"
// when there is no file and "No codes avalaible" when it holds none or cannot be
// opened. Lines end in CR LF; a file with LF line ends is cut at its LF, so the
// code before keeps every byte.
std::string takePromoCode();

// The receipt's text, every line ending in a line feed.
std::string receiptText(int32_t rank, int32_t score, const std::string& code,
                        const std::string& redeemAddress);

