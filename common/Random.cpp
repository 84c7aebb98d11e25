/*
 * Wraps a Mersenne Twister engine seeded once; below() draws uniform indices, and returns 0 for
 * counts of one or less.
 */
#include "common/Random.h"

#include <QDateTime>

Random::Random(quint32 seed)
    : m_engine(seed) {
}

Random Random::fromClock() {
    return Random(quint32(QDateTime::currentMSecsSinceEpoch()));
}

int Random::below(int count) {
    if (count <= 1)
        return 0;
    return std::uniform_int_distribution<int>(0, count - 1)(m_engine);
}
