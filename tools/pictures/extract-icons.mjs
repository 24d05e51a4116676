#!/usr/bin/env node
// Extracts the icons that the content names (`icon: NAME`) from the pinned Fluent Emoji Flat set.
//
//   node extract-icons.mjs --content DIR --out DIR [--stamp FILE]   write OUT/icons/NAME.svg
//                                                                   and OUT/licences/...
//   node extract-icons.mjs --list       every icon that can be used, one name a line
//   node extract-icons.mjs --refused    icons that the SVG renderer cannot draw, with the reason
//
// The renderer ignores clipping paths and filters, so an icon that uses either is refused rather
// than drawn wrong. An unknown or refused name fails the step with a message naming it and the
// content file and line that ask for it.

import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const setDir = path.join(here, 'node_modules', '@iconify-json', 'fluent-emoji-flat');

function fail(message) {
    process.stderr.write(`extract-icons: ${message}\n`);
    process.exit(1);
}

function loadSet() {
    const file = path.join(setDir, 'icons.json');
    if (!fs.existsSync(file)) {
        fail(`the picture set is not installed (${file} is missing); run scripts/deps.sh`);
    }
    return JSON.parse(fs.readFileSync(file, 'utf8'));
}

// Why the renderer cannot draw this body, or null when it can.
function unsupported(body) {
    if (/<clipPath\b|clip-path\s*=/.test(body)) return 'uses a clipping path';
    if (/<filter\b|\bfilter\s*=/.test(body)) return 'uses a filter';
    if (/<mask\b|\bmask\s*=/.test(body)) return 'uses a mask';
    return null;
}

// Resolves a name through aliases into { body, left, top, width, height, hFlip, vFlip }.
function resolve(set, name) {
    let hFlip = false;
    let vFlip = false;
    let current = name;
    for (let depth = 0; depth < 8; ++depth) {
        const icon = set.icons[current];
        if (icon) {
            return {
                body: icon.body,
                left: icon.left ?? set.left ?? 0,
                top: icon.top ?? set.top ?? 0,
                width: icon.width ?? set.width ?? 16,
                height: icon.height ?? set.height ?? 16,
                hFlip: hFlip !== Boolean(icon.hFlip),
                vFlip: vFlip !== Boolean(icon.vFlip),
                hidden: Boolean(icon.hidden),
            };
        }
        const alias = set.aliases?.[current];
        if (!alias) return null;
        hFlip = hFlip !== Boolean(alias.hFlip);
        vFlip = vFlip !== Boolean(alias.vFlip);
        current = alias.parent;
    }
    return null;
}

function toSvg(icon) {
    const { left, top, width, height } = icon;
    let body = icon.body;
    if (icon.hFlip || icon.vFlip) {
        const sx = icon.hFlip ? -1 : 1;
        const sy = icon.vFlip ? -1 : 1;
        const tx = icon.hFlip ? 2 * left + width : 0;
        const ty = icon.vFlip ? 2 * top + height : 0;
        body = `<g transform="translate(${tx} ${ty}) scale(${sx} ${sy})">${body}</g>`;
    }
    return `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" ` +
        `width="${width}" height="${height}" viewBox="${left} ${top} ${width} ${height}">${body}</svg>\n`;
}

function allNames(set) {
    return [...Object.keys(set.icons), ...Object.keys(set.aliases ?? {})].sort();
}

// Every `icon: NAME` of the content, with where it is asked for.
function scanContent(dir) {
    const wanted = new Map();
    const walk = (d) => {
        for (const entry of fs.readdirSync(d, { withFileTypes: true }).sort((a, b) => a.name.localeCompare(b.name))) {
            const p = path.join(d, entry.name);
            if (entry.isDirectory()) walk(p);
            else if (/\.ya?ml$/.test(entry.name)) {
                fs.readFileSync(p, 'utf8').split('\n').forEach((line, i) => {
                    const code = line.replace(/(^|\s)#.*$/, '');
                    for (const m of code.matchAll(/(?:^|[\s{,])icon\s*:\s*(["']?)([^"'\s,}]+)\1/g)) {
                        if (!wanted.has(m[2])) wanted.set(m[2], `${p}:${i + 1}`);
                    }
                });
            }
        }
    };
    if (fs.existsSync(dir)) walk(dir);
    return wanted;
}

function writeIfDifferent(file, text) {
    if (fs.existsSync(file) && fs.readFileSync(file, 'utf8') === text) return;
    fs.writeFileSync(file, text);
}

function parseArgs(argv) {
    const args = { content: null, out: null, stamp: null, mode: 'extract' };
    for (let i = 0; i < argv.length; ++i) {
        const a = argv[i];
        if (a === '--list') args.mode = 'list';
        else if (a === '--refused') args.mode = 'refused';
        else if (a === '--content') args.content = argv[++i];
        else if (a === '--out') args.out = argv[++i];
        else if (a === '--stamp') args.stamp = argv[++i];
        else fail(`unknown argument "${a}"`);
    }
    return args;
}

const args = parseArgs(process.argv.slice(2));
const set = loadSet();

if (args.mode === 'list' || args.mode === 'refused') {
    const lines = [];
    for (const name of allNames(set)) {
        const icon = resolve(set, name);
        if (!icon || icon.hidden) continue;
        const why = unsupported(icon.body);
        if (args.mode === 'list' && !why) lines.push(name);
        if (args.mode === 'refused' && why) lines.push(`${name}: ${why}`);
    }
    process.stdout.write(lines.join('\n') + '\n');
    process.exit(0);
}

if (!args.content || !args.out) fail('--content DIR and --out DIR are required');

const wanted = scanContent(args.content);
const problems = [];
const iconDir = path.join(args.out, 'icons');
fs.mkdirSync(iconDir, { recursive: true });
for (const [name, where] of wanted) {
    const icon = resolve(set, name);
    if (!icon) {
        problems.push(`${where}: no icon named "${name}" in the picture set (see node tools/pictures/extract-icons.mjs --list)`);
        continue;
    }
    const why = unsupported(icon.body);
    if (why) {
        problems.push(`${where}: icon "${name}" ${why}, which the SVG renderer ignores; choose another icon`);
        continue;
    }
    writeIfDifferent(path.join(iconDir, `${name}.svg`), toSvg(icon));
}
if (problems.length) fail(`\n  ${problems.join('\n  ')}`);

// Icons that the content no longer names are removed, so the build holds only what is used.
for (const file of fs.readdirSync(iconDir)) {
    if (file.endsWith('.svg') && !wanted.has(file.slice(0, -4))) fs.rmSync(path.join(iconDir, file));
}

const licenceDir = path.join(args.out, 'licences');
fs.mkdirSync(licenceDir, { recursive: true });
writeIfDifferent(path.join(licenceDir, 'fluent-emoji-flat.txt'),
    fs.readFileSync(path.join(here, 'LICENSE-fluent-emoji-flat.txt'), 'utf8'));

if (args.stamp) fs.writeFileSync(args.stamp, `${wanted.size} icons\n`);
