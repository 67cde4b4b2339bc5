#pragma once

class QDialog;
namespace Ui {
class Dialog;
}

// Sizes the dialog to the texts of the language loaded: the form was drawn for short
// English texts and a smaller desktop font.
namespace WindowFit {

// The window never grows past this at the default font, in any shipped language.
constexpr int maximumWidth = 640;
constexpr int maximumHeight = 560;

// Gives the e-mail field room for a whole address, keeps right-to-left wrapped lines
// inside their labels, keeps the progress row's room while it is hidden (so the window
// keeps its height when it shows), and grows the window from the form's size only as
// far as the word-wrapped texts need: in height first, then in width, up to the limits
// above.
void fitToTexts(QDialog& dialog, Ui::Dialog& form);

}  // namespace WindowFit
