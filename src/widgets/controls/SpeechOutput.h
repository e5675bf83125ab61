#pragma once
// Speaking text aloud through speech-dispatcher's "spd-say", started with an
// argument list (never through a shell). Without the program the Speech
// commands are unavailable and Speak does nothing.

#include <QString>
#include <QStringList>
#include <functional>

namespace SpeechOutput {

// True when text can be spoken (spd-say is installed).
bool Available();
// Speaks the text; with interrupt, speech in progress is cut off first. A
// text of blanks only stops speech in progress and speaks nothing.
void Speak(const QString& text, bool interrupt);

// Tests: replaces the program runner (given the argument lists of the spd-say
// calls) and the availability answer; nullptr restores the real ones.
void SetRunnerForTesting(std::function<void(const QStringList& args)> runner);
void SetAvailableForTesting(std::function<bool()> available);

} // namespace SpeechOutput
