// Regenerates the committed tables that come from standards' data packages.
//
//   npm ci --prefix tools && node tools/gen-tables.mjs          write them
//   node tools/gen-tables.mjs --check                           fail if any differs
//
// Every module in tools/gen/ exports `outputs()`, a list of
// { path, content } with paths relative to the repository root. Output is
// deterministic (no timestamps), so --check is a plain byte comparison.
import { readdirSync, readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const toolsDir = dirname(fileURLToPath(import.meta.url));
const repoRoot = dirname(toolsDir);
const check = process.argv.includes('--check');

let stale = 0;
const modules = readdirSync(join(toolsDir, 'gen')).filter((f) => f.endsWith('.mjs')).sort();
for (const file of modules) {
  const mod = await import(pathToFileURL(join(toolsDir, 'gen', file)).href);
  for (const { path, content } of await mod.outputs()) {
    const target = join(repoRoot, path);
    if (check) {
      let current = null;
      try { current = readFileSync(target, 'utf8'); } catch { /* missing counts as stale */ }
      if (current !== content) {
        console.error(`stale: ${path} differs from what tools/gen/${file} makes`);
        stale++;
      }
    } else {
      mkdirSync(dirname(target), { recursive: true });
      writeFileSync(target, content);
      console.log(`wrote ${path}`);
    }
  }
}
if (check) {
  if (stale) process.exit(1);
  console.log('generated tables are up to date');
}
