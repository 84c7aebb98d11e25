#pragma once

#include <QWidget>

class ProgramContext;
class QLabel;

// The word spelling window; the main window puts a new one inside its module area for every
// spelling round. Its contents come with the window's own work; for now it is the frame the program
// opens.
class Tfrm_WordPinXie : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_WordPinXie(ProgramContext &context, QWidget *parent = nullptr);

private:
    ProgramContext &m_context;
};
