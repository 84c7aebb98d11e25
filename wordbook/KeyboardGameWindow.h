#pragma once

#include <QWidget>

class ProgramContext;
class QLabel;

// The falling-letters keyboard game.
// Its contents come with the window's own work; for now it is the frame the program opens.
class TfrmABCKeyboard : public QWidget {
    Q_OBJECT
public:
    explicit TfrmABCKeyboard(ProgramContext &context, QWidget *parent = nullptr);

private:
    ProgramContext &m_context;
};
