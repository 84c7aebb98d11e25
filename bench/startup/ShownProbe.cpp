/*
 * Watches a window for its first paint, then on the next event-loop turn prints readiness and peak
 * memory and exits at once.
 */
#include "ShownProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

// Reads the VmHWM line of /proc/self/status, so "VmHWM:   51234 kB" gives 51234; -1 when the file
// is unreadable or has no such line.
long peakMemoryKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

ShownProbe::ShownProbe(QWidget *window, std::function<bool()> ready)
    : QObject(window)
    , m_window(window)
    , m_ready(std::move(ready)) {
    window->installEventFilter(this);
}

bool ShownProbe::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_window && event->type() == QEvent::Paint) {
        // Report after this paint has been delivered, so the frame is complete.
        QTimer::singleShot(0, this, &ShownProbe::report);
        // Unhooked at once so that later paints schedule no second report.
        m_window->removeEventFilter(this);
    }
    return QObject::eventFilter(watched, event);
}

void ShownProbe::report() {
    const bool ready = !m_ready || m_ready();
    std::printf("%s %ld\n", ready ? "shown" : "not-ready", peakMemoryKb());
    // Needed because _Exit below does not flush stdio buffers.
    std::fflush(stdout);
    std::_Exit(ready ? 0 : 3);
}
