#pragma once
// A version check that shows its outcome: a newer version opens the
// new-version window (unless the user chose to skip that version and the check
// was not asked for), an up-to-date copy or a failed check is told to the user
// (unless the check is the silent one at launch), and every ended check is
// recorded in "Last_Update_Check". The object deletes itself once its check has
// ended, so its starter keeps no reference.

#include "update/MacPADVersionCheckSocket.h"
#include "update/UpdateSource.h"

class OnOpenVersionCheck : public MacPADVersionCheckSocket {
    Q_OBJECT
public:
    explicit OnOpenVersionCheck(QObject* parent = nullptr);

    bool SurpressMessages = false;
    bool AlwaysCheckForNewVersion = false;

    // Starts the check the application makes at launch (fromMenu false) or on
    // Check For Update... (true) against the maker's description; a newer
    // version found is checked against and installed from `source`.
    static void Start(bool fromMenu, const UpdateSource& source);

protected:
    void Finished(int code) override;

private:
    UpdateSource source_;
};
