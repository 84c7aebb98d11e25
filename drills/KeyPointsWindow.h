#pragma once

#include <QWidget>

class ProgramContext;
class QLabel;

// The key points of one unit, shown modally over the main window.
// Its contents come with the window's own work; for now it is the frame the program opens.
class Tfrm_UnitInfo : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_UnitInfo(ProgramContext &context, QWidget *parent = nullptr);

    // The book number (13..17) and unit number whose key points are shown.
    void setUnit(int book, int unit);
    int book() const { return m_book; }
    int unit() const { return m_unit; }
    QLabel *titleLabel() const { return m_title; }

private:
    ProgramContext &m_context;
    int m_book = 0;
    int m_unit = 0;
    QLabel *m_title = nullptr;
};
