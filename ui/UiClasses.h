// The start-up registration of the UI controls' runtime classes. Code that
// creates windows from stored class names (the form engine's layout rows,
// the dialog translation) looks them up by name; a static library only
// links the object files somebody references, so both programs and the
// tests call RegisterUiClasses once at start-up to make every class known.
#pragma once

// Adds the serial window classes of ui/ to the class library's list of
// runtime classes; calling it again does nothing more.
void RegisterUiClasses();
