// Translation notes as the terminal shows them.
#include "NoteLines.h"

void PrintNotes(std::ostream& out, const std::vector<std::string>& notes)
{
    for (const std::string& note : notes)
        out << "note: " << note << '\n';
}
