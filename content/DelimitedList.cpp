#include "content/DelimitedList.h"

namespace {

bool isBlank(QChar c) {
    return c.unicode() > 0 && c.unicode() <= u' ';
}

} // namespace

QStringList SplitDelimited(const QString &text) {
    QStringList items;
    // A NUL character ends the text, as it ends a string of the platform the lists come from.
    // (Stopping an item at it without stepping over it looped for ever.)
    const qsizetype nul = text.indexOf(QChar());
    const qsizetype n = nul >= 0 ? nul : text.size();
    qsizetype i = 0;
    while (i < n && isBlank(text[i]))
        ++i;
    while (i < n) {
        QString item;
        if (text[i] == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            const qsizetype start = i;
            while (i < n && !isBlank(text[i]) && text[i] != u',')
                ++i;
            item = text.mid(start, i - start);
        }
        items.append(item);
        while (i < n && isBlank(text[i]))
            ++i;
        if (i < n && text[i] == u',') {
            if (i + 1 == n)
                items.append(QString());
            ++i;
            while (i < n && isBlank(text[i]))
                ++i;
        }
    }
    return items;
}
