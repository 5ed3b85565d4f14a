// The Chromium the browser tests drive: the one on PATH (Debian's is "chromium").
import { accessSync, constants } from 'node:fs';
import path from 'node:path';

export function findChromium() {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      try {
        accessSync(file, constants.X_OK);
        return file;
      } catch {}
    }
  }
  throw new Error('no chromium on PATH (scripts/setup installs it)');
}
