#pragma once
// What the update road checks an update against and what it replaces: the
// key an archive must be signed with, the install prefix an update replaces,
// and an optional look before each step of the install. The program's own
// (Program()) are the key built into it and the running program's prefix. The
// road is handed one where it starts (the application's version-check slot
// holds the program's); a test hands its own, so none of it is process-wide.

#include "update/UpdateInstaller.h"

#include <QByteArray>
#include <QString>

struct UpdateSource {
    // The 32 raw bytes of the maker's Ed25519 public key, in Base64.
    QByteArray publicKey;
    // The folder the update replaces (see UpdateInstaller).
    QString prefix;
    // Called before each step of the install, when set (how tests make one fail).
    UpdateInstaller::StepHook beforeStep;

    static UpdateSource Program();
};
