// The address book's vCard reader: the input is the one card file of a
// contacts folder.

#include "FuzzInputFile.h"
#include "reports/AddressBook.h"
#include "runtime/RuntimeException.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::WriteInput(QStringLiteral("cards.vcf"), data, size);
    try {
        const AddressBook book(fuzzsupport::InputFolder().path());
        // A group holds only cards found by their UID.
        for (const AddressBookGroup& group : book.Groups()) {
            for (const AddressBookContact& member : group.Contacts) {
                if (member.Uid.isEmpty()) {
                    std::abort();
                }
            }
        }
    } catch (const RuntimeException&) {
        // A file the book refuses: what the address book window reports.
    }
    return 0;
}
