// The files the program reads and writes in the browser, by name: the ones the user chose with
// the browser's file chooser, which the window's Open dialog hands over here. Under Node (the
// tests) a name that no chooser gave is a path of the machine's files. Every call is async and
// throws as the browser or Node does; byte_file.cpp turns what it throws into the program's codes.
Module['vellmarkFiles'] = (() => {
  const chosen = new Map();
  const opened = new Map();
  let nextHandle = 0;
  let lastFailure = {name: '', number: 0};

  const failure = (name, message) => {
    const error = new Error(message);
    error.name = name;
    return error;
  };

  // One change of a file the File System Access API picked, committed as it is made (the browser
  // writes a copy and moves it over the file).
  const changeHandle = async (handle, command) => {
    const mode = {mode: 'readwrite'};
    if (handle.queryPermission && (await handle.queryPermission(mode)) !== 'granted' &&
        (await handle.requestPermission(mode)) !== 'granted')
      throw failure('NotAllowedError', 'writing to ' + handle.name + ' was refused');
    const writable = await handle.createWritable({keepExistingData: true});
    try {
      await writable.write(command);
    } catch (error) {
      await writable.abort().catch(() => {});
      throw error;
    }
    await writable.close();
  };

  // A file the File System Access API picked: read afresh at each call and written in place,
  // each byte committed as it is written.
  const handleSource = (handle) => ({
    async open() {
      await handle.getFile();
    },
    async read(position, length) {
      const file = await handle.getFile();
      return new Uint8Array(await file.slice(position, position + length).arrayBuffer());
    },
    async write(position, bytes) {
      await changeHandle(handle, {type: 'write', position, data: bytes});
    },
    async resize(size) {
      await changeHandle(handle, {type: 'truncate', size});
    },
    async state() {
      const file = await handle.getFile();
      return {regular: true, size: file.size, changeTime: file.lastModified};
    },
    async exists() {
      await handle.getFile();
    },
    async close() {},
  });

  // A file an <input type=file> picked, where the page cannot write to files: read from the file
  // until the first write, then from an edited copy, which is offered as a download under the
  // file's own name once the writes of the moment are done.
  const fileSource = (file) => {
    let copy = null;
    let changes = 0;
    let offer = null;
    const readable = () => file.slice(0, 1).arrayBuffer();
    const changed = () => {
      ++changes;
      clearTimeout(offer);
      offer = setTimeout(() => Module['vellmarkFiles'].offerDownload(file.name, copy.slice()));
    };
    return {
      async open() {
        await readable();
      },
      async read(position, length) {
        if (copy) return copy.slice(position, position + length);
        return new Uint8Array(await file.slice(position, position + length).arrayBuffer());
      },
      async write(position, bytes) {
        if (!copy) copy = new Uint8Array(await file.arrayBuffer());
        if (position + bytes.length > copy.length) {
          const longer = new Uint8Array(position + bytes.length);
          longer.set(copy);
          copy = longer;
        }
        copy.set(bytes, position);
        changed();
      },
      async resize(size) {
        if (!copy) copy = new Uint8Array(await file.arrayBuffer());
        const resized = new Uint8Array(size);
        resized.set(copy.subarray(0, size));
        copy = resized;
        changed();
      },
      async state() {
        return {
          regular: true,
          size: copy ? copy.length : file.size,
          changeTime: file.lastModified + changes,
        };
      },
      async exists() {
        if (!copy) await readable();
      },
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
        if (bytesWritten < bytes.length) throw failure('QuotaExceededError', 'short write');
      },
      async resize(size) {
        await descriptor.truncate(size);
      },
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

  const openFile = (handle) => {
    const file = opened.get(handle);
    if (!file) throw failure('InvalidStateError', 'no open file ' + handle);
    return file;
  };

  return {
    // Runs a call of the file layer: 0 when it succeeded, 1 when it threw, which failure() keeps:
    // its name (a DOMException's, or Node's code such as ENOENT) and number, 0 when it has none.
    async attempt(call) {
      try {
        await call();
        return 0;
      } catch (thrown) {
        const error = thrown || {};
        lastFailure = {
          name: String(typeof error.code === 'string' ? error.code : error.name),
          number: typeof error.errno === 'number' ? -error.errno
                  : typeof error.code === 'number' ? error.code : 0,
        };
        return 1;
      }
    },
    failure() {
      return lastFailure;
    },
    // Takes what the chooser gave, a FileSystemFileHandle or a File, and returns the name the
    // program opens it by: the file's own name. A later choice of the same name takes its place.
    choose(picked) {
      const source = typeof picked.getFile === 'function' ? handleSource(picked) : fileSource(picked);
      chosen.set(picked.name, source);
      return picked.name;
    },
    // Whether Save ROM writes into the chosen file itself (File System Access API), rather than
    // offering the edited file as a download.
    savesInPlace() {
      return typeof globalThis.showOpenFilePicker === 'function' &&
             typeof FileSystemFileHandle === 'function' &&
             typeof FileSystemFileHandle.prototype.createWritable === 'function';
    },
    // Offers bytes as a download under a name: the browser's own download of a link.
    offerDownload(name, bytes) {
      const url = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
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
    async read(handle, length) {
      const file = openFile(handle);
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
      return openFile(handle).source.state();
    },
    // Fails as a file not found when the name leads elsewhere than to the open file, or nowhere.
    async checkNamed(handle) {
      const file = openFile(handle);
      const picked = chosen.get(file.name);
      if (picked && picked !== file.source)
        throw failure('NotFoundError', file.name + ' was chosen again');
      await file.source.exists();
    },
    async close(handle) {
      const file = openFile(handle);
      opened.delete(handle);
      await file.source.close();
    },
  };
})();
