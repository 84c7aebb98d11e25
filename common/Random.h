#pragma once

#include <QList>
#include <random>

// The program's one source of random choices (options, hidden letters, shuffles, feedback
// variants, falling letters). Seeded from the clock in the program, with a fixed seed in tests.
class Random {
public:
    explicit Random(quint32 seed);
    static Random fromClock();

    // Uniform in 0 .. count - 1; 0 when count <= 0.
    int below(int count);

    template<typename T> void shuffle(QList<T> &items) {
        for (qsizetype i = items.size() - 1; i > 0; --i)
            items.swapItemsAt(i, below(int(i + 1)));
    }

private:
    std::mt19937 m_engine;
};
