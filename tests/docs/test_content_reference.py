"""docs/content-reference.md names every key the content's loaders read, and no other: each section names
its loaders' sources after "Loader:", and the keys in the first column of its tables must be the keys
those sources read from a data row, a room's layer, a file's table (a panel's widget, a particle group),
the Config table or a puzzle kind's settings. Every source that reads a key is named so. It names every
widget kind and puzzle kind the code registers, and every kind of file and folder under content/.
docs/content-tutorial.md, the worked example, shows the repository's own files: each block it introduces
with a file's path stands in that file as shown, and so does each example of the reference introduced so
("From `content/...`:")."""

import glob
import os
import re
import sys
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
REFERENCE = os.path.join("docs", "content-reference.md")
EXAMPLE = os.path.join("docs", "content-tutorial.md")

# The calls that read a key: the data rows' typed reads (a nested row's or a step's too, by name as well),
# a room layer's, the script glue's field reads (inside the glue's own namespace too), the start-up
# settings' and a named global's (whose last text is the key: the first names the table), the loaders'
# list reads, a loader's own helpers that read a named global (readNames("StartAnimations", ...)), a
# panel's or an effect's table reads (table.GetByName("Children"), GetColor), a puzzle kind's settings
# (GetParam("LockCorrect")) and an item-list entry's (entry->Params.GetInt("Waypoint")).
READERS = (r"(?:row|entry|step|table)\.(?:Text|Int|Float|Flag|Vec2|Bound|ForEachNestedRow|Has|GetByName)"
           r"|Layer(?:Int|Text)|(?:script::|(?<![\w.>:]))Get(?:Int|Float|Bool|String|Field|Vec2|Color)"
           r"|GetObject(?:String|Bool|Int|Float)|GetGlobal(?:String|Bool|Int|Float)"
           r"|ReadString|ReadPosition|GetFiniteFloat|ListOf|read[A-Z]\w*"
           r"|(?:game->)?GetParam|Params\.(?:Get\w*|Has)")
KEY = r"[A-Z][A-Za-z0-9_]*(?:%i|%d)?"


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def _key(literal):
    # A numbered key ("Param%i") stands as Param<n>.
    return re.sub(r"%[id]$", "<n>", literal)


def keys_read(source):
    """The keys a loader's source reads: field lists ({"Key", &Record::Member}) that it hands to ReadFields
    (a list only dumped is not read), lists of key names (const char* const kKeys[] = {...}; a list only
    written is not read, and one handed to a reading call holds keys of any case, "on_load"), the first
    key-like text of each reading call, and a text appended to a key made elsewhere (name + "_Type"),
    which stands as <key>_Type."""
    text = re.sub(r"//[^\n]*", "", source)
    keys = set()
    for m in re.finditer(r"Field<\w+>\s+(\w+)\s*\[\s*\w*\s*\]\s*=\s*\{(.*?)\};", text, re.S):
        if re.search(r"\bReadFields\b[^;]*\b" + m.group(1) + r"\b", text):
            for literal in re.findall(r'\{\s*"(' + KEY + r')"\s*,\s*&', m.group(2)):
                keys.add(_key(literal))
    for m in re.finditer(r"const\s+char\s*\*\s*const\s+(\w+)\s*\[\s*\w*\s*\]\s*=\s*\{([^}]*)\}", text):
        uses = [line for line in text[m.end():].split("\n") if re.search(r"\b" + m.group(1) + r"\b", line)]
        if uses and all(re.search(r"\b(?:Write\w*|dump\.\w+)\s*\(", line) for line in uses):
            continue
        handed = any(re.search(r"\b(?:" + READERS + r")\s*\([^;]*\b" + m.group(1) + r"\s*\[", line)
                     for line in uses)
        for literal in re.findall(r'"(' + (r"[A-Za-z][A-Za-z0-9_]*" if handed else KEY) + r')"', m.group(2)):
            keys.add(_key(literal))
    for suffix in re.findall(r'\+\s*"(_[A-Z][A-Za-z0-9_]*)"', text):
        keys.add("<key>" + suffix)
    readers = READERS
    helpers = helpers_reading(text)
    if helpers:
        readers += "|" + "|".join(sorted(helpers))
    for m in re.finditer(r"\b(?:" + readers + r")\s*\(", text):
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[i], 0)
            i += 1
        # Key("Slot", i + 1) and "SFX_" + std::to_string(j) are numbered keys.
        literals = [stem + ("%i" if numbered or counted else "") for numbered, stem, counted in
                    re.findall(r'(\bKey\(\s*)?"(' + KEY + r')"(\s*\+\s*std::to_string\b)?',
                               text[m.end():i - 1])]
        if literals:
            keys.add(_key(literals[-1] if m.group(0).startswith(("GetObject", "GetGlobal")) else literals[0]))
    return keys


def helpers_reading(text):
    """A source's own functions that take a key's name and hand it to a reading call
    (LoadQuad(quad, table, "GraphFillImage") reads GraphFillImage)."""
    helpers = set()
    for m in re.finditer(r"\b(\w+)\s*\(([^()]*)\)\s*(?:const\s*)?\{", text):
        params = re.findall(r"const\s+(?:char\s*\*|std::string\s*&)\s*(\w+)\s*(?:,|$)", m.group(2))
        body = text[m.end():text.find("\n}", m.end())]
        for param in params:
            if re.search(r"\b(?:" + READERS + r")\s*\([^;]*\b" + param + r"\b\s*[,)]", body):
                helpers.add(m.group(1))
    return helpers


def documented(reference):
    """[(sources, keys)] from the reference: the sources that read the same keys taken together (a section
    may name several loaders, a loader may read several sections' tables), and the keys in backticks in the
    first column of the tables of their sections (a cell may hold several, "`Width`, `Height` (in
    `Info`)": the backticks before a parenthesis)."""
    groups = []  # [sources, keys]
    for section in re.split(r"^## ", reference, flags=re.M)[1:]:
        loader = re.search(r"^Loader: (.*)$", section, re.M)
        if not loader:
            continue
        sources = set(re.findall(r"`([^`]+)`", loader.group(1)))
        keys = set()
        for line in section.split("\n"):
            cells = line.split("|")
            if len(cells) < 3 or not line.startswith("|") or re.match(r"^\|[-| ]+\|$", line):
                continue
            keys.update(re.findall(r"`([^`]+)`", cells[1].split("(")[0]))
        for group in [g for g in groups if g[0] & sources]:
            groups.remove(group)
            sources |= group[0]
            keys |= group[1]
        groups.append([sources, keys])
    return [(sorted(sources), keys) for sources, keys in groups]


def differences(reference, read_source):
    """Lines naming each key read but not documented and each documented key not read."""
    out = []
    for sources, keys in documented(reference):
        found = set()
        for source in sources:
            text = read_source(source)
            if text is None:
                out.append(f"{source}: named as a loader, but there is no such file")
            else:
                found |= keys_read(text)
        where = ", ".join(sources)
        out += [f"{where} reads {k}, which the reference does not name" for k in sorted(found - keys)]
        out += [f"the reference names {k}, which {where} does not read" for k in sorted(keys - found)]
    return out


def unnamed_loaders(reference, sources):
    """The sources ({path: text}) that read a key but that no "Loader:" line of the reference names. A text
    appended to a key made elsewhere (<key>_Type) alone does not make a loader: text ids are made so too."""
    named = set()
    for line in re.findall(r"^Loader: (.*)$", reference, re.M):
        named |= set(re.findall(r"`([^`]+)`", line))
    return sorted(path for path, text in sources.items()
                  if path not in named and any(not k.startswith("<key>") for k in keys_read(text)))


def unnamed_tables(reference, files):
    """The data files (paths from the repository's root) that the reference names nowhere in backticks."""
    prose = re.sub(r"^```.*?^```", "", reference, flags=re.S | re.M)
    named = set(re.findall(r"`([^`\n]+)`", prose))
    return sorted(f for f in files if f not in named)


def kinds_made(source, call):
    """The names a source registers as kinds through call ("factory.Register"), or, with call None, the
    names of its kind table ({"widget", &Make<UIWidget>})."""
    text = re.sub(r"//[^\n]*", "", source)
    if call is None:
        return set(re.findall(r'\{\s*"([a-z_0-9]+)"\s*,\s*&Make<', text))
    return set(re.findall(re.escape(call) + r'\(\s*"([a-z_0-9]+)"', text))


def unnamed(reference, names):
    """The names (kinds, file kinds, folders) that the reference's prose names nowhere in backticks."""
    prose = re.sub(r"^```.*?^```", "", reference, flags=re.S | re.M)
    named = set(re.findall(r"`([^`\n]+)`", prose))
    return sorted(n for n in names if n not in named)


# The build's recipes and packing scripts, not read by the game.
RECIPES = re.compile(r"(^CMakeLists\.txt|\.sh|\.cmake)$")


def content_kinds(root):
    """What the content holds besides the rooms, as the reference must name it: each kind of file by its
    ending (".ui"), and each folder of data files ("content/effects/"). A folder whose file named as itself
    sets Layers (rm050/rm050.lua) is a room's or a close-up's, which the rooms' section covers."""
    endings, folders = set(), set()
    for folder, _, files in os.walk(os.path.join(root, "content")):
        data = [f for f in files if not RECIPES.search(f)]
        rel = os.path.relpath(folder, root).replace(os.sep, "/")
        if not data or rel == "content":
            continue
        endings |= {os.path.splitext(f)[1] for f in data}
        own = os.path.join(folder, os.path.basename(folder) + ".lua")
        if not (os.path.isfile(own) and re.search(r"^Layers\s*=", read(own), re.M)):
            folders.add(rel + "/")
    return endings, folders


def shown_files(page):
    """[(path, block)] for each fenced block whose introducing paragraph ends with ":" and names a file of
    the content in backticks (the last one it names)."""
    shown = []
    lines = page.split("\n")
    i = 0
    while i < len(lines):
        if not lines[i].startswith("```"):
            i += 1
            continue
        start = i + 1
        end = start
        while end < len(lines) and not lines[end].startswith("```"):
            end += 1
        paragraph = []
        k = i - 1
        while k >= 0 and not lines[k].strip():
            k -= 1
        while k >= 0 and lines[k].strip() and not lines[k].startswith("```"):
            paragraph.insert(0, lines[k])
            k -= 1
        text = " ".join(paragraph).strip()
        paths = re.findall(r"`(content/[^`]+)`", text)
        if paths and text.endswith(":"):
            shown.append((paths[-1], "\n".join(lines[start:end])))
        i = end + 1
    return shown


def stale_blocks(page, read_source):
    """Lines naming each block the page shows that its file does not hold as shown."""
    out = []
    for path, block in shown_files(page):
        text = read_source(path)
        if text is None:
            out.append(f"{path}: shown by the page, but there is no such file")
        elif block not in text:
            out.append(f"{path} does not hold the block the page shows: {block.splitlines()[0].strip()}")
    return out


class Extraction(unittest.TestCase):
    def test_each_way_of_reading_a_key_is_seen(self):
        source = '''
const Field<Room> kFields[] = {
    {"Name", &Room::Name}, {"ScrollSpeed", &Room::ScrollSpeed},
};
const Field<Goal> kShownOnly[] = {{"State", &Goal::State}};
ReadFields<Room>(row, *room, kFields);
DumpFields<Goal>(dump, goal, kShownOnly);
const char* const kRoomKeys[3] = {"Room1", "Room2", "Room3"};
const char* const kEventNames[kEventCount] = {"OnPickup"};
type[e] = sound[e] + "_Type";
row.Text("DefaultDesc", hint->DefaultDesc);
row.Text("SFX_" + std::to_string(j));
entry.Float("Time", action.Time);
goal->IncludeKeywords = ListOf(row, "IncludeKeywords", ",;|");
row.Float(util::Format("Value%i", i), value);
const int x = LayerInt(layer, "X", i, record->File);
script::GetInt(entry, "LayerID",
               position);
script::GetString(scene->SlotName[i], entry, Key("Slot", i + 1), "");
frame->MoveSpeed = GetFiniteFloat(table, "MoveSpeed", 1.0f, actor);
config.GetObjectString("corvane", saveSetting, "Config", "SaveFile");
textHeight = script::GetGlobalFloat("Console", state, "TextHeight", textHeight);
GetString(value->Name, entry, "Data", "");
const script::LuaObject fade = step.GetByName("XFade");
readNames("StartAnimations", startAnimations);
const char* const kUiEvents[2] = {"on_load", "gain_focus"};
const script::LuaObject command = table.GetByName(kUiEvents[id]);
static const char* const kNames[] = {"constant", "Linear"};
writer.WriteString("AttractorType", kNames[type]);
script::GetColor(textColor, table, "TextColor", math::Color(1.0f, 1.0f, 1.0f, 1.0f));
const script::LuaObject children = table.GetByName("Children");
lockCorrect = GetParam("LockCorrect", -1.0f) > 0.0f;
const int n = static_cast<int>(game->GetParam("ColumnC", -1.0f));
const int wanted = piece->entry->Params.GetInt("Waypoint", -1);
void LoadQuad(TrSprite& quad, const script::LuaObject& table, const char* key) {
    std::string image;
    script::GetString(image, table, key, "");
}
LoadQuad(fill, table, "GraphFillImage");
lua.GetInt(count, table, "Count"); // another object's, not the glue's
dump.Text("Dumped", record.Dumped); // written, not read
// row.Text("Commented")
'''
        self.assertEqual(keys_read(source), {"Name", "ScrollSpeed", "Room1", "Room2", "Room3", "OnPickup",
                                             "<key>_Type", "DefaultDesc", "SFX_<n>", "Time", "IncludeKeywords",
                                             "Value<n>", "X", "LayerID", "Slot<n>", "MoveSpeed",
                                             "SaveFile", "Data", "XFade", "StartAnimations", "on_load",
                                             "gain_focus", "TextColor", "Children", "LockCorrect", "ColumnC",
                                             "GraphFillImage", "TextHeight", "Waypoint"})

    def test_a_key_missing_from_either_side_is_named(self):
        reference = '''## items

Loader: `a.cpp`, `b.cpp`

| Key | Type |
|---|---|
| `Name` | text |
| `Width`, `Height` (in `Info`) | whole number |
| `Gone` | text |

## prose without a loader

| `Ignored` | x |
'''
        sources = {"a.cpp": 'const Field<R> kF[] = {{"Name", &R::Name}}; ReadFields<R>(row, r, kF); '
                            'row.Int("Width", w); row.Int("Height", h);',
                   "b.cpp": 'row.Text("Extra", e);'}
        self.assertEqual(differences(reference, sources.get), [
            "a.cpp, b.cpp reads Extra, which the reference does not name",
            "the reference names Gone, which a.cpp, b.cpp does not read",
        ])

    def test_a_loader_that_is_not_there_is_named(self):
        reference = "## x\n\nLoader: `nowhere.cpp`\n\n| `Name` | text |\n"
        self.assertEqual(differences(reference, lambda path: None),
                         ["nowhere.cpp: named as a loader, but there is no such file",
                          "the reference names Name, which nowhere.cpp does not read"])


class Loaders(unittest.TestCase):
    def test_a_source_that_reads_a_key_but_is_named_nowhere_is_listed(self):
        reference = "## x\n\nLoader: `a.cpp`\n"
        sources = {"a.cpp": 'row.Text("Name", n);', "b.cpp": 'script::GetInt(entry, "Count", 0);',
                   "c.cpp": 'return key + "_DONE";', "d.cpp": "int x = 0;"}
        self.assertEqual(unnamed_loaders(reference, sources), ["b.cpp"])


class Tables(unittest.TestCase):
    def test_a_data_file_the_reference_does_not_name_is_listed(self):
        reference = "Reads `content/infos/items.lua`:\n\n```lua\nx = `content/infos/new.lua`\n```\n\n" \
                    "Not yet: `content/infos/snow.lua`."
        self.assertEqual(unnamed_tables(reference, ["content/infos/items.lua", "content/infos/snow.lua",
                                                    "content/infos/new.lua"]), ["content/infos/new.lua"])


class Kinds(unittest.TestCase):
    def test_registered_kinds_are_found(self):
        source = '''
constexpr Kind kKinds[] = {{"widget", &Make<UIWidget>}, {"slider", &Make<UISlider>}};
factory.Register("ho_normal", &MakeKind<HOMMinigameHO>, false);
// factory.Register("retired", &MakeKind<Old>, false);
other.Register("SET_TOOLTIP", &Make<Tip>, false);
'''
        self.assertEqual(kinds_made(source, "factory.Register"), {"ho_normal"})
        self.assertEqual(kinds_made(source, None), {"widget", "slider"})

    def test_a_kind_named_only_in_an_example_is_listed(self):
        reference = "Kinds: `jigsaw`.\n\n```lua\nType = \"tangram\"\n```\n"
        self.assertEqual(unnamed(reference, {"jigsaw", "tangram"}), ["tangram"])


class Example(unittest.TestCase):
    def test_a_block_that_differs_from_its_file_is_named(self):
        page = """In `content/a.lua`:

```lua
Rooms = { 1 }
```

Its rows, in `content/b.lua` (two of them):

```lua
x = 2
```

A command, no file:

```sh
ls
```
"""
        files = {"content/a.lua": "-- a\nRooms = { 1 }\n", "content/b.lua": "x = 3\n"}
        self.assertEqual(len(shown_files(page)), 2)
        self.assertEqual(stale_blocks(page, files.get),
                         ["content/b.lua does not hold the block the page shows: x = 2"])


class Reference(unittest.TestCase):
    def test_the_reference_names_every_key_its_loaders_read_and_no_other(self):
        def read_source(path):
            full = os.path.join(ROOT, path)
            return read(full) if os.path.isfile(full) else None

        reference = read(os.path.join(ROOT, REFERENCE))
        self.assertTrue(documented(reference), "the reference names no loader")
        self.assertEqual(differences(reference, read_source), [])

    def test_every_source_that_reads_a_key_is_named_as_a_loader(self):
        sources = {os.path.relpath(path, ROOT).replace(os.sep, "/"): read(path)
                   for path in glob.glob(os.path.join(ROOT, "src", "**", "*.cpp"), recursive=True)}
        self.assertGreater(len(sources), 100)
        self.assertEqual(unnamed_loaders(read(os.path.join(ROOT, REFERENCE)), sources), [])

    def test_every_data_file_is_named(self):
        files = sorted(os.path.relpath(path, ROOT).replace(os.sep, "/")
                       for path in glob.glob(os.path.join(ROOT, "content", "infos", "*.lua")))
        self.assertTrue(files)
        self.assertEqual(unnamed_tables(read(os.path.join(ROOT, REFERENCE)), files), [])

    def test_every_widget_kind_and_puzzle_kind_is_named(self):
        reference = read(os.path.join(ROOT, REFERENCE))
        widgets = set()
        for path in glob.glob(os.path.join(ROOT, "src", "**", "*.cpp"), recursive=True):
            if os.path.join("src", "editor", "") not in path:
                widgets |= kinds_made(read(path), "UI_WIDGET_KIND")
        widgets |= kinds_made(read(os.path.join(ROOT, "src", "ui", "ui_manager.cpp")), None)
        puzzles = set()
        for path in glob.glob(os.path.join(ROOT, "src", "**", "*.cpp"), recursive=True):
            text = read(path)
            if "HOMMinigameFactory&" in text:
                puzzles |= kinds_made(text, "factory.Register")
        self.assertGreater(len(widgets), 10)
        self.assertGreater(len(puzzles), 30)
        self.assertEqual(unnamed(reference, widgets | puzzles), [])

    def test_every_kind_of_content_file_and_folder_is_named(self):
        endings, folders = content_kinds(ROOT)
        self.assertIn(".ui", endings)
        self.assertIn("content/effects/", folders)
        self.assertEqual(unnamed(read(os.path.join(ROOT, REFERENCE)), endings | folders), [])

    def test_the_reference_shows_its_examples_as_the_files_hold_them(self):
        def read_source(path):
            full = os.path.join(ROOT, path)
            return read(full) if os.path.isfile(full) else None

        page = read(os.path.join(ROOT, REFERENCE))
        self.assertGreater(len(shown_files(page)), 10)
        self.assertEqual(stale_blocks(page, read_source), [])

    def test_the_worked_example_shows_the_files_as_they_stand(self):
        def read_source(path):
            full = os.path.join(ROOT, path)
            return read(full) if os.path.isfile(full) else None

        page = read(os.path.join(ROOT, EXAMPLE))
        self.assertGreater(len(shown_files(page)), 10)
        self.assertEqual(stale_blocks(page, read_source), [])


if __name__ == "__main__":
    sys.exit(0 if unittest.main(exit=False).result.wasSuccessful() else 1)
