#pragma once

#include <QWidget>

class ProgramContext;
class QLabel;

// Choosing the range of easy memorisation.
// Its contents come with the window's own work; for now it is the frame the program opens.
class Tfrm_BDC_FW : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_BDC_FW(ProgramContext &context, QWidget *parent = nullptr);

private:
    ProgramContext &m_context;
};
