#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` with `bytes` so that a crash, a full disk or a write error never
// leaves it truncated: the bytes go to a temporary file beside it, which is renamed over the old
// one only when every byte reached the disk. On failure the old file stays as it was.
bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);
