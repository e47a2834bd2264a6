#pragma once

class QString;
class QWidget;

// Has screen readers speak AMessage now, once, wherever the focus is: as an assertive
// announcement where Qt makes them (6.8 on); before that, as a notification named AMessage that
// appears inside AWhere, which is what screen readers of that time speak, and that leaves when
// AWhere is hidden. Call it once the focus has settled: a focus change afterwards cuts it off.
void Announce(QWidget& AWhere, const QString& AMessage);
