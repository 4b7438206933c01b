// The "Downloading N%" line every menu page shows while pack files are queued:
// the share of the batch already fetched, in whole per cent; while every queued
// file waits for its retry, "Waiting to retry".
#include <gtest/gtest.h>

#include "screens/DownloadLine.h"

TEST(DownloadLine, ShowsTheShareOfTheBatchDone)
{
    const struct {
        size_t queued;
        int32_t batch;
        const char* line;
        bool waiting = false;
    } cases[] = {
        {4, 4, "Downloading 0%"},  {3, 4, "Downloading 25%"}, {1, 4, "Downloading 75%"},
        {4, 5, "Downloading 20%"}, {1, 5, "Downloading 80%"}, {2, 3, "Downloading 34%"},
        {1, 3, "Downloading 67%"}, {9, 10, "Downloading 10%"},
        {0, 5, ""},     // nothing queued: no line
        {1, 200, ""},   // less than one per cent left rounds to done: no line
        {1, 0, ""},     // no batch: no line, no division by zero
        {4, 4, "Waiting to retry", true}, {1, 4, "Waiting to retry", true},
        {0, 4, "", true},   // nothing queued: no line
    };
    for (const auto& c : cases)
        EXPECT_EQ(downloadProgressLine(c.queued, c.batch, c.waiting), c.line)
            << c.queued << " of " << c.batch << (c.waiting ? ", waiting" : "");
}
