// The files the program reads and writes in the browser, by name: the ones the user chose with
// the browser's file chooser, which the window's Open dialog hands over here. Under Node (the
// tests) a name that no chooser gave is a path of the machine's files. Every call is async and
// throws as the browser or Node does; byte_file.cpp turns what it throws into the program's codes.
// The writes to a chosen file are held until the window's event is done (finish) or another call
// comes: then they are committed together, as one save.
Module['vellmarkFiles'] = (() => {
  const chosen = new Map();
  const opened = new Map();
  let nextHandle = 0;
  let lastFailure = '';
  // What the browser's refusals are, in the words of error numbers (failure_code.cpp reads them):
  // a file gone, or not the one opened, is missing; any refusal, the origin's quota too (no full
  // disk: the disk may have room), is refused access. Any other failure is EIO.
  const errorNumbers = {
    NotFoundError: 'ENOENT', NotAllowedError: 'EACCES', SecurityError: 'EACCES',
    NotReadableError: 'EACCES', NoModificationAllowedError: 'EACCES', QuotaExceededError: 'EACCES',
  };

  const failure = (name, message) => {
    const error = new Error(message);
    error.name = name;
    return error;
  };

  // A file the File System Access API picked, read afresh at each call. The writes of one
  // moment go through one writable, which the browser makes as a copy of the file and moves over
  // it when committed: the file holds what it held before them or all of them, never a part. The
  // size and time of the file seen at Open and after each commit must still be the file's when
  // it is written again: another file under its name, or one changed since, is not written.
  const handleSource = (handle) => {
    let seen = null;
    let writable = null;
    const look = async () => {
      const file = await handle.getFile();
      return {size: file.size, lastModified: file.lastModified};
    };
    const unchanged = async () => {
      const now = await look();
      if (now.size !== seen.size || now.lastModified !== seen.lastModified)
        throw failure('NotFoundError', handle.name + ' changed since it was opened');
    };
    const discard = async () => {
      const open = writable;
      writable = null;
      if (open) await open.abort().catch(() => {});
    };
    // A write or a cut into the writable of the moment, made at the first.
    const change = async (command) => {
      try {
        if (!writable) {
          const mode = {mode: 'readwrite'};
          if (handle.queryPermission && (await handle.queryPermission(mode)) !== 'granted' &&
              (await handle.requestPermission(mode)) !== 'granted')
            throw failure('NotAllowedError', 'writing to ' + handle.name + ' was refused');
          await unchanged();
          writable = await handle.createWritable({keepExistingData: true});
        }
        await writable.write(command);
      } catch (error) {
        await discard();
        throw error;
      }
    };
    return {
      async open() {
        seen = await look();
      },
      async read(position, length) {
        const file = await handle.getFile();
        return new Uint8Array(await file.slice(position, position + length).arrayBuffer());
      },
      write: (position, bytes) => change({type: 'write', position, data: bytes}),
      resize: (size) => change({type: 'truncate', size}),
      pending: () => writable !== null,
      async commit() {
        const open = writable;
        writable = null;
        await open.close();
        seen = await look();
      },
      discard,
      async state() {
        const file = await handle.getFile();
        return {regular: true, size: file.size, changeTime: file.lastModified};
      },
      exists: unchanged,
      async close() {
        await discard();
      },
    };
  };

  // A file an <input type=file> picked, where the page cannot write to files: the bytes written
  // are kept beside it, and each moment's writes offer the edited file as a download under its
  // own name, made of slices of the chosen file around them, so that no copy of it is held. The
  // browser refuses to read a chosen file changed since it was chosen: then it is not the file
  // opened.
  const fileSource = (file) => {
    const kept = new Map();  // byte by position, of the saves offered
    let writing = new Map();  // those of the moment
    let size = file.size;
    let ownEnd = file.size;  // the chosen file's bytes end here, or where the file was cut
    let offered = {size, ownEnd};
    let saves = 0;
    const cut = (map, end) => map.forEach((byte, at) => { if (at >= end) map.delete(at); });
    const bytesOf = async (from, to) => {
      try {
        return new Uint8Array(await file.slice(from, to).arrayBuffer());
      } catch (error) {
        if (error && error.name === 'NotReadableError')
          throw failure('NotFoundError', file.name + ' changed since it was chosen');
        throw error;
      }
    };
    const unchanged = () => bytesOf(0, 1);
    // The edited file: the chosen file's own bytes, zeros past its end, and the bytes written.
    const edited = () => {
      const parts = [];
      const copy = (from, to) => {
        if (from < ownEnd) parts.push(file.slice(from, Math.min(to, ownEnd)));
        if (to > Math.max(from, ownEnd)) parts.push(new Uint8Array(to - Math.max(from, ownEnd)));
      };
      const positions = [...kept.keys()].sort((a, b) => a - b);
      let at = 0;
      for (let i = 0; i < positions.length;) {
        const start = positions[i];
        const run = [];
        while (i < positions.length && positions[i] === start + run.length) run.push(kept.get(positions[i++]));
        copy(at, start);
        parts.push(Uint8Array.from(run));
        at = start + run.length;
      }
      copy(at, size);
      return new Blob(parts, {type: 'application/octet-stream'});
    };
    return {
      open: unchanged,
      async read(position, length) {
        const end = Math.min(position + length, size);
        if (end <= position) return new Uint8Array(0);
        const bytes = new Uint8Array(end - position);
        if (position < ownEnd)
          bytes.set(await bytesOf(position, Math.min(end, ownEnd)));
        for (const edits of [kept, writing])
          edits.forEach((byte, at) => { if (at >= position && at < end) bytes[at - position] = byte; });
        return bytes;
      },
      async write(position, bytes) {
        bytes.forEach((byte, i) => writing.set(position + i, byte));
        size = Math.max(size, position + bytes.length);
      },
      async resize(end) {
        cut(kept, end);
        cut(writing, end);
        ownEnd = Math.min(ownEnd, end);
        size = end;
      },
      pending: () => writing.size > 0 || size !== offered.size || ownEnd !== offered.ownEnd,
      async commit() {
        const edits = writing;
        writing = new Map();
        await unchanged();
        edits.forEach((byte, at) => kept.set(at, byte));
        offered = {size, ownEnd};
        ++saves;
        Module['vellmarkFiles'].offerDownload(file.name, edited());
      },
      async discard() {
        writing = new Map();
        size = offered.size;
        ownEnd = offered.ownEnd;
      },
      async state() {
        return {regular: true, size, changeTime: file.lastModified + saves};
      },
      exists: unchanged,
      async close() {},
    };
  };

  // A path under Node: one call of its file system each.
  const pathSource = (path, readOnly) => {
    const fs = require('fs').promises;
    let descriptor = null;
    return {
      async open() {
        try {
          descriptor = await fs.open(path, readOnly ? 'r' : 'r+');
        } catch (error) {
          // A missing folder, as the desktop's file layers report it.
          if (error.code === 'ENOENT')
            await fs.stat(require('path').dirname(path)).catch(() => { error.code = 'ENOTDIR'; });
          throw error;
        }
      },
      async read(position, length) {
        const buffer = new Uint8Array(length);
        const {bytesRead} = await descriptor.read(buffer, 0, length, position);
        return buffer.subarray(0, bytesRead);
      },
      async write(position, bytes) {
        const {bytesWritten} = await descriptor.write(bytes, 0, bytes.length, position);
        if (bytesWritten < bytes.length) throw Object.assign(new Error('short write'), {code: 'ENOSPC'});
      },
      async resize(size) {
        await descriptor.truncate(size);
      },
      // Each write went to the file at once.
      pending: () => false,
      async commit() {},
      async discard() {},
      async state() {
        const info = await descriptor.stat({bigint: true});
        return {regular: info.isFile(), size: Number(info.size), changeTime: Number(info.ctimeNs)};
      },
      async exists() {
        const open = await descriptor.stat({bigint: true});
        if (Number(open.nlink) === 0) throw failure('NotFoundError', path + ' was deleted');
        const named = await fs.stat(path, {bigint: true});
        if (named.dev !== open.dev || named.ino !== open.ino)
          throw failure('NotFoundError', path + ' is another file now');
      },
      async close() {
        await descriptor.close();
      },
    };
  };

  const sourceNamed = (name, readOnly) => {
    const picked = chosen.get(name);
    if (picked) return picked;
    if (ENVIRONMENT_IS_NODE) return pathSource(name, readOnly);
    throw failure('NotFoundError', name + ' was not chosen');
  };

  // Any other call than a write commits the writes before it: what it reads or says includes
  // them, and a failure to commit is its failure, the writes then undone.
  const finished = async (source) => {
    if (!source.pending()) return;
    try {
      await source.commit();
    } catch (error) {
      await source.discard();
      throw error;
    }
  };

  const openFile = (handle) => {
    const file = opened.get(handle);
    if (!file) throw failure('InvalidStateError', 'no open file ' + handle);
    return file;
  };

  return {
    // Runs a call of the file layer: 0 when it succeeded, 1 when it threw, which failure() keeps
    // as the name of an error number: Node's own code (ENOENT), or the browser's DOMException's.
    async attempt(call) {
      try {
        await call();
        return 0;
      } catch (thrown) {
        const error = thrown || {};
        lastFailure = typeof error.code === 'string' && /^E[A-Z0-9]+$/.test(error.code)
                          ? error.code : errorNumbers[error.name] || 'EIO';
        return 1;
      }
    },
    failure() {
      return lastFailure;
    },
    // Takes what the chooser gave, a FileSystemFileHandle or a File, by the file's own name, which
    // the program opens it by. A later choice of the same name takes its place.
    choose(picked) {
      const source = typeof picked.getFile === 'function' ? handleSource(picked) : fileSource(picked);
      chosen.set(picked.name, source);
      return picked.name;
    },
    // The browser's own file chooser, from the click that is being handled (chosen_files.h): the
    // File System Access picker where there is one (its handle lets Save ROM write into the
    // file), else a file input. Gives the chosen file's name; null when cancelled, or when the
    // browser refused to show the picker for want of the click (SecurityError, as for a click
    // handled seconds after it came): the user may click again. Throws what else the picker threw.
    async pick() {
      if (typeof globalThis.showOpenFilePicker === 'function') {
        try {
          const [handle] = await globalThis.showOpenFilePicker();
          return this.choose(handle);
        } catch (error) {
          if (error.name === 'AbortError' || error.name === 'SecurityError') return null;
          throw error;
        }
      }
      // Without the click's activation the input would not open, and nothing would end the wait.
      if (navigator.userActivation && !navigator.userActivation.isActive) return null;
      const input = document.createElement('input');
      input.type = 'file';
      input.hidden = true;
      document.body.append(input);
      try {
        const file = await new Promise((resolve) => {
          input.addEventListener('change', () => resolve(input.files.length ? input.files[0] : null));
          input.addEventListener('cancel', () => resolve(null));
          input.click();
        });
        return file ? this.choose(file) : null;
      } finally {
        input.remove();
      }
    },
    // Whether Save ROM writes into the chosen file itself (File System Access API), rather than
    // offering the edited file as a download.
    savesInPlace() {
      return typeof globalThis.showOpenFilePicker === 'function' &&
             typeof FileSystemFileHandle === 'function' &&
             typeof FileSystemFileHandle.prototype.createWritable === 'function';
    },
    // Offers a Blob as a download under a name: the browser's own download of a link.
    offerDownload(name, blob) {
      const url = URL.createObjectURL(blob);
      const link = document.createElement('a');
      link.href = url;
      link.download = name;
      link.click();
      setTimeout(() => URL.revokeObjectURL(url), 60000);
    },

    async open(name, readOnly) {
      const source = sourceNamed(name, readOnly);
      await source.open();
      const handle = nextHandle++;
      opened.set(handle, {name, source, position: 0});
      return handle;
    },
    // The position is the layer's own: any is accepted, and the next read or write meets what
    // the file does there.
    seek(handle, position) {
      openFile(handle).position = position;
    },
    // Commits the writes of the moment, to every file written: the window calls it once the
    // handler of an event is done, so that one click's writes are one save.
    async finish() {
      const writing = [...new Set([...opened.values()].map((file) => file.source))].filter((s) => s.pending());
      for (const source of writing) await finished(source);
    },
    async read(handle, length) {
      const file = openFile(handle);
      await finished(file.source);
      const bytes = await file.source.read(file.position, length);
      file.position += bytes.length;
      return bytes;
    },
    async write(handle, bytes) {
      const file = openFile(handle);
      await file.source.write(file.position, bytes);
      file.position += bytes.length;
    },
    // At a position of its own, which the layer's mark does not follow.
    async writeAt(handle, position, bytes) {
      await openFile(handle).source.write(position, bytes);
    },
    async resize(handle, size) {
      await openFile(handle).source.resize(size);
    },
    async state(handle) {
      const file = openFile(handle);
      await finished(file.source);
      return file.source.state();
    },
    // Fails as a file not found when the name leads elsewhere than to the open file, or nowhere.
    async checkNamed(handle) {
      const file = openFile(handle);
      await finished(file.source);
      const picked = chosen.get(file.name);
      if (picked && picked !== file.source)
        throw failure('NotFoundError', file.name + ' was chosen again');
      await file.source.exists();
    },
    async close(handle) {
      const file = openFile(handle);
      opened.delete(handle);
      await finished(file.source);
      await file.source.close();
    },
  };
})();
