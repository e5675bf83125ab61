#pragma once
// Large plain values let go of on a worker thread. Freeing millions of rows
// (tens of megabytes the kernel takes back page by page) holds the thread that
// frees them for tens of milliseconds; on the GUI thread that is a click's
// whole budget. Only for a value no other thread uses and whose destruction
// touches nothing but its own memory: no QObject, pixmap or database handle.

#include <QThreadPool>
#include <memory>
#include <type_traits>
#include <utility>

namespace Release {

// Takes `value` (left empty) and frees it on a worker thread.
template <class T> void OnWorker(T& value) {
    static_assert(!std::is_const_v<T>);
    auto held = std::make_shared<T>(std::move(value));
    value = T();
    QThreadPool::globalInstance()->start([held] { T().swap(*held); });
}

} // namespace Release
