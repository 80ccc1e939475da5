// The progress bar.
#pragma once

#include "Controles.h"

#include <string>

// The Qt class is named here only as a template argument, so declaring it is enough.
class QProgressBar;

class TProgressBar : public ConWidget<QProgressBar> {
public:
    TProgressBar(const std::string& nombre, TWinControl* padre);
    int Min() const;
    int Max() const;
    int Position() const;
    void SetMin(int valor);
    void SetMax(int valor);
    void SetPosition(int valor);
};
