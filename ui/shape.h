#pragma once

#include <QWidget>

namespace unitfund {

// A white rectangle with a one-pixel black outline on its bounds, drawn behind
// the labels that lie on it (the frames around the two fund values).
class Shape : public QWidget {
    Q_OBJECT

public:
    explicit Shape(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace unitfund
