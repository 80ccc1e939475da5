// Hints as the program expects them: shown HintPause ms after the pointer
// comes to rest on a control that has one, hidden after HintHidePause ms.
// The hint control is the innermost control under the pointer whose
// ShowHint (or its container's) is true; its text is the nearest non-empty
// Hint from there outwards.
#pragma once

#include <QObject>
#include <QTimer>

class QWidget;
class TControl;

class GestorHints : public QObject {
public:
    explicit GestorHints(QObject* padre);

    static TControl* ControlDeHint(TControl* c);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Mover(QWidget* w);
    void Mostrar();
    void Ocultar();

    QTimer temporizador_;
    TControl* actual_ = nullptr;
};
