#pragma once

#include "app/ModuleLayout.h"

#include <QFrame>
#include <QLabel>
#include <array>

// The title of a tile: it covers the whole tile and takes the mouse for it.
class TileTitleLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

Q_SIGNALS:
    void entered();
    void left();
    void clicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// The module page: the title band and the six tiles, of which the lesson module shows
// tiles 1 and 2 and the word-practice module tiles 3 to 6. A glowing frame surrounds the tile under
// the mouse.
class ModulePage : public QFrame {
    Q_OBJECT
public:
    explicit ModulePage(QWidget *parent = nullptr);

    // Shows tiles 1-2 (lesson) or 3-6 (word practice) and sets the page title.
    void showLessonTiles();
    void showPracticeTiles();

    QFrame *tile(int number) const { return m_tiles.at(number - 1); }
    TileTitleLabel *tileTitle(int number) const { return m_titles.at(number - 1); }
    bool frameShown() const { return m_frame[0]->isVisible(); }
    QRect frameRect() const; // the area the frame covers, in page coordinates

Q_SIGNALS:
    // The mouse entered a tile while no frame was shown: the hover sound is due.
    void tileHovered(int number);
    void tileClicked(int number);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void enterTile(int number);
    void leaveTile(int number);
    void applyLayout();

    QLabel *m_title = nullptr;
    std::array<QFrame *, 6> m_tiles{};
    std::array<QWidget *, 6> m_icons{};
    std::array<TileTitleLabel *, 6> m_titles{};
    std::array<QLabel *, ModuleLayout::FramePieceCount> m_frame{};
};
