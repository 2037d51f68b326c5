#!/usr/bin/env python3
"""Checks that every skin keeps its text readable.

The skins are made by the build's own generator (skins/skins.cmake, run with `cmake -P`) into a
scratch folder; then, for each skin file, every pair of a text colour and the background it is
drawn on, as the widgets of the program meet them, is read from that skin's palette and style
sheet and its contrast ratio (WCAG 2 relative luminance) is compared with the least it may have.
The pairs name style sheet selectors and palette roles, never colours, so a change to the
template or to the colour table is checked as it is.

    contrast.py --source <source folder> --work <scratch folder> [--cmake cmake]

Exits with 1, listing the pairs below their minimum, when any is; prints the worst pair per skin.
"""

import argparse
import os
import re
import subprocess
import sys

# Normal text, and every text the program draws is normal sized (9 pt): WCAG AA's 4.5.
TEXT = 4.5
# Parts that are not text but must be seen against what they lie on (a scroll bar's handle):
# WCAG's 3 for graphical objects.
GRAPHIC = 3.0

# A colour source is a list of places tried in order: "selector|property" in the style sheet
# (the last rule naming exactly that selector wins, as in the sheet), a colour, or
# "palette:role". A place the skin does not fill passes to the next one. In a background's list
# BEHIND parts the widget's own places (its state's rule first) from what shows through it: the
# first own place that is filled decides, and a transparent one lets the ground behind show.
BEHIND = "behind"
WINDOW_BACK = ["QMainWindow, QDialog|background", "palette:window"]

# The link colours LinkLabel gives its labels (src/common/LinkLabel.cpp): blue, navy once visited.
LINK_BLUE = "#0000ff"
LINK_NAVY = "#000080"


def state(base, pseudo):
    """The places of a widget state: the state's own rule, then the widget's."""
    return [base + pseudo, base]


PAIRS = [
    # (what, text places, background places, minimum)
    ("palette: window text", ["palette:window-text"], ["palette:window"], TEXT),
    ("palette: text in boxes", ["palette:text"], ["palette:base"], TEXT),
    ("palette: text on alternate rows", ["palette:text"], ["palette:alternate-base"], TEXT),
    ("palette: button text", ["palette:button-text"], ["palette:button"], TEXT),
    ("palette: selected text", ["palette:highlighted-text"], ["palette:highlight"], TEXT),
    ("palette: placeholder", ["palette:placeholder-text"], ["palette:base"], TEXT),
    ("palette: tool tip", ["palette:tooltip-text"], ["palette:tooltip-base"], TEXT),
    ("menu bar", ["QMenuBar|color"], ["QMenuBar|background"], TEXT),
    ("menu bar item, open", ["QMenuBar::item:selected|color", "QMenuBar|color"],
     ["QMenuBar::item:selected|background", "QMenuBar|background"], TEXT),
    ("menu item", ["QMenu|color"], ["QMenu|background"], TEXT),
    ("menu item, selected", ["QMenu::item:selected|color", "QMenu|color"],
     ["QMenu::item:selected|background", "QMenu|background"], TEXT),
    ("menu item, disabled", ["QMenu::item:disabled|color"], ["QMenu|background"], TEXT),
]

# The main window's two bars (#p1 small, #p2 big) and the windows' tool bars (QToolBar, e.g. the
# English dictionary's 朗读单词 / 复制整个词条): text, hover and pressed.
for bar, button in (("#p1", "#p1 QToolButton"), ("#p2", "#p2 QToolButton"), ("QToolBar", "QToolBar QToolButton")):
    for pseudo, name in (("", ""), (":hover", ", hovered"), (":pressed", ", pressed")):
        PAIRS.append((bar + " bar button" + name,
                      [button + pseudo + "|color", button + "|color", "palette:button-text"],
                      [button + pseudo + "|background", "QToolButton" + pseudo + "|background",
                       button + "|background", BEHIND, bar + "|background"], TEXT))

for pseudo, name in (("", ""), (":hover", ", hovered"), (":pressed", ", pressed"), (":checked", ", checked")):
    PAIRS.append(("push button" + name, [b + "|color" for b in state("QPushButton", pseudo)],
                  [b + "|background" for b in state("QPushButton", pseudo)], TEXT))
PAIRS += [
    ("push button, disabled", ["QPushButton:disabled|color"], ["QPushButton:disabled|background", "QPushButton|background"], TEXT),
    ("group box title", ["QGroupBox::title|color"], ["QGroupBox::title|background", BEHIND] + WINDOW_BACK, TEXT),
    ("tab", ["QTabBar::tab|color"], ["QTabBar::tab|background"], TEXT),
    ("tab, selected", ["QTabBar::tab:selected|color", "QTabBar::tab|color"],
     ["QTabBar::tab:selected|background", "QTabBar::tab|background"], TEXT),
    ("tab, hovered", ["QTabBar::tab:!selected:hover|color", "QTabBar::tab|color"],
     ["QTabBar::tab:!selected:hover|background", "QTabBar::tab|background"], TEXT),
    ("table header", ["QHeaderView::section|color"], ["QHeaderView::section|background"], TEXT),
    ("line edit", ["QLineEdit|color", "palette:text"], ["QLineEdit|background", "palette:base"], TEXT),
    ("line edit, placeholder", ["palette:placeholder-text"], ["QLineEdit|background", "palette:base"], TEXT),
    ("line edit, disabled", ["QLineEdit:disabled|color"], ["QLineEdit:disabled|background", "QLineEdit|background"], TEXT),
    ("spin box", ["QSpinBox|color", "palette:text"], ["QSpinBox|background", "palette:base"], TEXT),
    ("combo box", ["QComboBox|color", "palette:text"], ["QComboBox|background", "palette:base"], TEXT),
    ("combo box, disabled", ["QComboBox:disabled|color"], ["QComboBox:disabled|background", "QComboBox|background"], TEXT),
    ("drop-down list row", ["QComboBox::item|color", "QComboBox QAbstractItemView|color"],
     ["QComboBox::item|background", "QComboBox QAbstractItemView|background"], TEXT),
    # Lists drawn as menus (a plain combo box) and as item views (an editable one).
    ("drop-down list, highlighted row (menu)", ["QComboBox::item:selected|color"],
     ["QComboBox::item:selected|background"], TEXT),
    ("drop-down list, highlighted row (view)", ["QComboBox QAbstractItemView|selection-color"],
     ["QComboBox QAbstractItemView|selection-background-color"], TEXT),
    ("list/table/tree, selected row", ["QTableView, QListView, QTreeView|selection-color", "palette:highlighted-text"],
     ["QTableView, QListView, QTreeView|selection-background-color", "palette:highlight"], TEXT),
    ("text edit", ["QTextEdit|color", "QPlainTextEdit|color", "palette:text"],
     ["QTextEdit|background", "QPlainTextEdit|background", "palette:base"], TEXT),
    ("radio button", ["QRadioButton|color", "palette:window-text"], WINDOW_BACK, TEXT),
    ("radio button, disabled", ["QRadioButton:disabled|color"], WINDOW_BACK, TEXT),
    ("check box", ["QCheckBox|color", "palette:window-text"], WINDOW_BACK, TEXT),
    ("check box, disabled", ["QCheckBox:disabled|color"], WINDOW_BACK, TEXT),
    ("label, disabled", ["QLabel:disabled|color"], WINDOW_BACK, TEXT),
    ("link label", [LINK_BLUE], ["mozhi--LinkLabel|background", BEHIND] + WINDOW_BACK, TEXT),
    ("link label, visited", [LINK_NAVY], ["mozhi--LinkLabel|background", BEHIND] + WINDOW_BACK, TEXT),
    ("link label, disabled", ["mozhi--LinkLabel:disabled|color", "QLabel:disabled|color"],
     ["mozhi--LinkLabel:disabled|background", "mozhi--LinkLabel|background", BEHIND] + WINDOW_BACK, TEXT),
    ("tool tip", ["QToolTip|color"], ["QToolTip|background"], TEXT),
    ("scroll bar handle", ["QScrollBar::handle|background"], ["QScrollBar:vertical|background"], GRAPHIC),
]


def luminance(colour):
    def channel(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def ratio(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def colours(value, palette):
    """The colours a value paints with: one, a gradient's stops, or none (transparent)."""
    value = value.strip().lower()
    m = re.fullmatch(r"palette\(\s*([a-z-]+)\s*\)", value)
    if m:
        return [palette[m.group(1)]] if m.group(1) in palette else None
    if value in ("transparent", "none"):
        return []
    found = re.findall(r"#[0-9a-f]{6}\b", value)
    if not found:
        raise ValueError("colour not understood: " + value)
    return found


def parse_skin(text):
    palette, rules = {}, []
    head, _, style = text.partition("\n[style]\n")
    for line in head.splitlines():
        m = re.fullmatch(r"\s*([a-z-]+)\s*=\s*(#[0-9a-fA-F]{6})\s*", line)
        if m:
            palette[m.group(1)] = m.group(2).lower()
    style = re.sub(r"/\*.*?\*/", "", style, flags=re.S)
    for selectors, body in re.findall(r"([^{}]+)\{([^{}]*)\}", style):
        decls = {}
        for decl in body.split(";"):
            name, sep, value = decl.partition(":")
            if sep:
                name = name.strip().lower()
                decls["background" if name == "background-color" else name] = value.strip()
        group = " ".join(selectors.split())
        names = [" ".join(s.split()) for s in selectors.split(",")]
        rules.append(({group} | set(names), decls))
    return palette, rules


def resolve(places, palette, rules):
    """The colours of the first place that gives some, and which place that was."""
    own = places.index(BEHIND) if BEHIND in places else 0
    for i, p in enumerate(places):
        if p == BEHIND:
            continue
        if re.fullmatch(r"#[0-9a-fA-F]{6}", p):
            return [p.lower()], p
        if p.startswith("palette:"):
            role = p[len("palette:"):]
            if role in palette:
                return [palette[role]], p
            continue
        selector, prop = p.split("|")
        selector = " ".join(selector.split())
        value = None
        for names, decls in rules:
            if selector in names and prop in decls:
                value = decls[prop]
        if value is None:
            continue
        found = colours(value, palette)
        if found:
            return found, p
        if i < own:  # the widget's own ground is see-through: what is behind it shows
            return resolve(places[own + 1:], palette, rules)
    return None, None


def check(path):
    with open(path, encoding="utf-8") as f:
        palette, rules = parse_skin("\n" + f.read().replace("\r\n", "\n"))
    results, missing = [], []
    for what, text_places, back_places, least in PAIRS:
        texts, _ = resolve(text_places, palette, rules)
        backs, _ = resolve(back_places, palette, rules)
        if not texts or not backs:
            missing.append(what)
            continue
        worst = min(((ratio(t, b), t, b) for t in texts for b in backs))
        results.append((worst[0], what, worst[1], worst[2], least))
    return results, missing


def make_skins(cmake, source, work):
    script = os.path.join(work, "make-skins.cmake")
    os.makedirs(work, exist_ok=True)
    with open(script, "w", encoding="utf-8") as f:
        f.write('set(PROJECT_SOURCE_DIR "%s")\ninclude("${PROJECT_SOURCE_DIR}/skins/skins.cmake")\n'
                'mozhi_make_skins("%s")\n' % (source.replace("\\", "/"), work.replace("\\", "/")))
    subprocess.run([cmake, "-P", script], check=True)
    folder = os.path.join(work, "skin")
    return sorted((os.path.join(folder, n) for n in os.listdir(folder) if n.endswith(".skn")),
                  key=lambda p: int(os.path.basename(p).split(".")[0]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--all", action="store_true", help="print every pair, not only the worst")
    args = parser.parse_args()

    # The measure itself, on WCAG's own figures: black on white is 21, #767676 on white just 4.5.
    assert abs(ratio("#000000", "#ffffff") - 21.0) < 1e-9
    assert 4.54 < ratio("#767676", "#ffffff") < 4.55

    skins = make_skins(args.cmake, os.path.abspath(args.source), os.path.abspath(args.work))
    with open(os.path.join(args.source, "skins", "skins.txt"), encoding="utf-8") as f:
        rows = [l.split() for l in f if l.strip() and not l.startswith(";")]
    names = {r[0]: r[1] for r in rows[1:]}
    if sorted(names) != sorted(os.path.basename(p).split(".")[0] for p in skins):
        print("the skins made are not the skins of skins.txt")
        return 1
    failures = 0
    for path in skins:
        number = os.path.basename(path).split(".")[0]
        results, missing = check(path)
        for what in missing:
            print("skin %s %s: %s has no colour in the skin" % (number, names[number], what))
            failures += 1
        results.sort()
        for value, what, text, back, least in results:
            bad = value < least
            if bad or args.all:
                print("skin %s %s: %-42s %s on %s  %5.2f%s" % (number, names[number], what, text, back, value,
                                                              "  below %.1f" % least if bad else ""))
            failures += bad
        if results and not args.all:
            value, what, text, back, least = results[0]
            print("skin %s %s: worst %s, %s on %s, %.2f" % (number, names[number], what, text, back, value))
    if failures:
        print("%d pairs are below their minimum" % failures)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
