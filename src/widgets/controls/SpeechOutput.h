#pragma once
// Speaking text aloud through speech-dispatcher's "spd-say", started with an
// argument list (never through a shell). Without the program the Speech
// commands are unavailable and Speak does nothing.

#include <QString>
#include <QStringList>

namespace SpeechOutput {

// True when text can be spoken (spd-say is installed).
bool Available();
// Speaks the text; with interrupt, speech in progress is cut off first. A
// text of blanks only stops speech in progress and speaks nothing.
void Speak(const QString& text, bool interrupt);

// Both follow the application context's speech members where they are set
// (runtime/AppContext.h).

} // namespace SpeechOutput
