// Report templates as the preferences file holds them: the input is one
// preferences document whose items may be "ReportTemplate" elements (with
// their sections, settings, and header and footer RTF); what reads is written
// again, and a template is copied through its written form.

#include "FuzzPreferencesDocument.h"
#include "prefs/TransportableArray.h"
#include "reports/ReportTemplate.h"

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The header and footer are styled text in QTextDocuments.
    static QGuiApplication app(*argc, *argv);
    ReportTemplate::RegisterDecoder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TransportableItemPtr item = fuzzsupport::ReadPreferences(data, size);
    // A template alone or in a list, as "ReportTemplates" keeps them.
    QList<TransportableItemPtr> items{item};
    if (const auto list = std::dynamic_pointer_cast<TransportableArray>(item)) {
        for (int i = 0; i < list->Count(); ++i) {
            items << list->Item(i);
        }
    }
    for (const TransportableItemPtr& each : items) {
        if (const auto report = std::dynamic_pointer_cast<ReportTemplate>(each)) {
            const ReportTemplate copy(*report);
            for (int i = 0; i < copy.filterCount(); ++i) {
                copy.GetFilter(i);
            }
        }
    }
    return 0;
}
