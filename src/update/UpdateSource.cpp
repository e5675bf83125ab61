/*
 * Pairs the built-in key with the running prefix; no step hook.
 */
#include "update/UpdateSource.h"

#include "update/UpdateSignature.h"

UpdateSource UpdateSource::Program() {
    return {QByteArray(UpdateSignature::kUpdatePublicKey), UpdateInstaller::RunningPrefix(), {}};
}
