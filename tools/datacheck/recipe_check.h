#pragma once
// The picture recipes' words: a word drawn into a picture must come from the string tables, so that it
// reads in every language. Only the lettering recipe ("lettering/make_lettering.sh") draws text made of
// letters, from the tables' PIC_ lines; every other recipe ("make_*.sh" under the content sources) may draw
// digits, signs and punctuation only. Text is what ImageMagick draws ("label:", "caption:", "-annotate",
// "-draw 'text ...'") and what ffmpeg's drawtext filter writes; a shell variable in it stands for every
// value the recipe gives it (a for loop's words, an assignment, a function's argument at each call), and a
// text the check cannot follow that far counts as words.
#include <string>
#include <vector>

namespace datacheck {

// The findings over one recipe's text, named by `file` in them.
int CheckRecipeText(const std::string& file, const std::string& text, std::vector<std::string>& findings);
// Every recipe under a content source folder except the lettering recipe; -1 when it holds none.
int CheckRecipeWords(const std::string& sourceFolder, std::vector<std::string>& findings);

} // namespace datacheck
