#pragma once
// An option button of a two-answer question. The two buttons of a question
// are kept exclusive by their owner, not by the toolkit, so that code can also
// clear both (an unanswered question) and each button is a stop of the tab
// sequence. A click chooses the button; it never clears it.

#include <QRadioButton>

namespace pd {

class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(const QString& text, QWidget* parent = nullptr);

protected:
    void nextCheckState() override;
};

// Ties two buttons into one question: choosing one clears the other without
// raising its toggled signal.
void pairOptions(OptionButton* a, OptionButton* b);

}  // namespace pd
