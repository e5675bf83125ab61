#pragma once
// The fixture of the rank check window's tests: a fresh rank database for the
// check to store into (CreateScratchDB in SetUp), and one end for every test:
// a check still running is stopped, then the session closes the windows,
// writes and closes the database and gives back every slot the test set.

#include "ScratchRankDB.h"
#include "Session.h"

#include "ui/check/WNDCheckRank.h"

#include <gtest/gtest.h>

class CheckFixture : public ::testing::Test, protected qvtest::ScratchRankDB {
protected:
    void TearDown() override {
        if (WNDCheckRank::Exists()) {
            WNDCheckRank::Get()->isChecking = false;
        }
        session.End();
    }
    qvtest::Session session;
};
