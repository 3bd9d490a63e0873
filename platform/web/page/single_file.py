#!/usr/bin/env python3
"""Makes the web page into one HTML file that a visitor opens from a disk, with no server.

    single_file.py PAGE_DIR OUTPUT

PAGE_DIR is the page as built for a server (index.html, page.css, the page's scripts,
zentrova.js, zentrova.wasm). In the one file the style and the scripts stand inside index.html,
each script where index.html loads it, and the wasm (which holds the data) rides along as base64
in an element that loading.js decodes in place of fetching it. zentrova.js follows the page's
last script in an element that does not run either: loading.js runs it, as it runs the fetched
one, once the page's scripts and whatever follows them (the tests put their switches there) have.
"""
import base64
import pathlib
import re
import sys


def replace_once(html, old, new):
    if html.count(old) != 1:
        sys.exit(f"single_file.py: index.html does not hold {old.strip()!r} once")
    return html.replace(old, new)


def inline(text, tag, name, attributes=""):
    # The browser ends the element at the first closing tag, wherever it stands.
    if f"</{tag}" in text.lower():
        sys.exit(f"single_file.py: {name} holds '</{tag}' and cannot stand inside <{tag}>")
    return f"<{tag}{attributes}>\n{text}</{tag}>\n"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: single_file.py PAGE_DIR OUTPUT")
    page, output = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    read = lambda name: (page / name).read_text(encoding="utf-8")
    html = read("index.html")
    html = replace_once(html, '<link rel="stylesheet" href="page.css">\n',
                        inline(read("page.css"), "style", "page.css"))
    html = replace_once(html, '<link rel="preload" href="zentrova.js" as="script">\n', "")
    scripts = re.findall(r'^<script src="([\w.-]+\.js)"></script>$', html, re.MULTILINE)
    if not scripts:
        sys.exit("single_file.py: index.html loads no script")
    wasm = base64.b64encode((page / "zentrova.wasm").read_bytes()).decode("ascii")
    carried = f'<script type="application/octet-stream" id="zentrova-wasm">{wasm}</script>\n'
    for name in scripts:
        script = inline(read(name), "script", name)
        if name == scripts[0]:
            script = carried + script
        if name == scripts[-1]:
            script += inline(read("zentrova.js"), "script", "zentrova.js",
                             ' type="text/plain" id="zentrova-js"')
        html = replace_once(html, f'<script src="{name}"></script>\n', script)
    partial = output.with_name(output.name + ".partial")
    partial.write_text(html, encoding="utf-8", newline="\n")
    partial.replace(output)


main()
