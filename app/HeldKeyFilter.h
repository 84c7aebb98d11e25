#pragma once

#include <QEvent>
#include <QHash>
#include <QObject>

// Tells the presses and releases of a key from what holding it down sends. A held key repeats,
// and under X it comes as release and press pairs that Qt does not always flag as auto-repeat:
// the release and the press of a pair carry the same time stamp, a real press never does.
class HeldKeys {
public:
    // True when the event is part of holding the key rather than pressing or releasing it: a
    // press flagged as auto-repeat or stamped with the time of the key's last release, and a
    // release when the key was not pressed since the last one let through. So a hold gives one
    // press and one release, whatever the platform flags.
    bool partOfHold(QEvent::Type type, int key, quint64 timestamp, bool autoRepeat);

private:
    struct Key {
        quint64 lastRelease = 0;
        bool down = false; // a press was let through, its release not yet
    };
    QHash<int, Key> m_keys;
};

// Installed on the application: drops what a held key sends before any window sees it, so a
// held Enter, letter or digit answers a drill once and cannot close the box that answer opens.
// Keys that move or delete (arrows, page keys, Home, End, Backspace, Delete) repeat as ever, and
// text fields keep the repeats of every key but Enter, Escape and Tab, as a learner expects of
// typing. The key events are taken where they reach a
// top-level window, before the windows' own filters share them out to controls.
class HeldKeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HeldKeys m_keys;
};
