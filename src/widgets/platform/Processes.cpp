/*
 * Answers false for every creator code, without searching running programs.
 */
#include "widgets/platform/Processes.h"

namespace Processes {

bool BringProcessToFront(const QString& creator) {
    Q_UNUSED(creator);
    return false;
}

} // namespace Processes
