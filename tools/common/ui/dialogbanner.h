#pragma once
// The banner line at the top of the tools' set-up dialogs: "Arial" bold
// italic in dark red, `pixelSize` pixels high.
class QLabel;

void StyleDialogBanner(QLabel* banner, int pixelSize);
