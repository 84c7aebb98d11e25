#pragma once

#include <QObject>
#include <functional>

class QWidget;

// Watches a window until it is first drawn on screen, then reports the peak memory of the process
// on standard output ("shown <kB>") and ends the process at once, so the time the benchmark
// measures ends with the first frame and no tear-down is counted.
class ShownProbe : public QObject {
public:
    // `ready` says whether everything the frame needs is loaded (true when not given).
    explicit ShownProbe(QWidget *window, std::function<bool()> ready = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void report();

    QWidget *m_window;
    std::function<bool()> m_ready;
};
