#pragma once
// The picture recipes' words: a word drawn into a picture must come from the string tables, so that it
// reads in every language. Only the lettering recipe ("lettering/make_lettering.sh") draws text made of
// letters, from the tables' PIC_ lines, and writes no word of its own; every other recipe ("make_*.sh" under
// the content sources) may draw digits, signs and punctuation only. Text is what ImageMagick draws
// ("label:", "caption:", "pango:", "text:", "-annotate", "-draw 'text ...'", montage's "-title" and
// "-label", the polaroid's "-caption") and what ffmpeg's drawtext filter writes ("text=", "textfile=");
// a shell variable in it stands for every value the recipe gives it (a for loop's words, an assignment, a
// function's argument at each call), and a text the check cannot follow that far (a file's) counts as words.
#include <string>
#include <vector>

namespace datacheck {

// The findings over one recipe's text, named by `file` in them. In the lettering recipe (`lettering`) only
// the words it writes itself count: the texts it cannot follow come from the string tables.
int CheckRecipeText(const std::string& file, const std::string& text, std::vector<std::string>& findings,
                    bool lettering = false);
// Every recipe under a content source folder; -1 when it holds none.
int CheckRecipeWords(const std::string& sourceFolder, std::vector<std::string>& findings);

} // namespace datacheck
