#pragma once

#include <QString>

// Builds paths under the program folder. Content folders made on other systems spell names in
// any letter case ("Data", "DATA") and with either separator, so every component after the
// program folder is matched without regard to case and both "\" and "/" separate.
class ContentPaths {
public:
    explicit ContentPaths(QString programDir);

    const QString &programDir() const { return m_programDir; }

    // The program folder joined with `relative`; components that exist under another letter
    // case resolve to the existing name, missing ones are kept as given.
    QString resolve(const QString &relative) const;

    // resolve("Data/" + relative)
    QString data(const QString &relative) const;

private:
    QString m_programDir;
};
