#pragma once

#include <QFrame>
#include <QString>

// A container with a raised one-pixel edge and its caption centred.
class TPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString caption READ Caption WRITE SetCaption)

public:
    explicit TPanel(QWidget* AParent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& ACaption);

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    QString FCaption;
};
