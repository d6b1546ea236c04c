// What can go wrong on the page, as errors that say which file or which part
// of the browser failed, so that the message names the real thing.
export class PageError extends Error {
  constructor(message, options) {
    super(message, options);
    this.name = new.target.name;
  }
}

// A file of the page or the course that did not arrive or is not what it must be.
export class LoadError extends PageError {
  constructor(file, why, options) {
    super(file + " could not be loaded (" + why + ")", options);
    this.file = file;
    this.why = why;
  }
}

// No answer at all: the network is down or the server is gone.
export class NetworkError extends LoadError {
  constructor(file, options) { super(file, "no answer from the server", options); }
}

// The server answered, but with an error status.
export class HttpError extends LoadError {
  constructor(file, status, statusText) {
    super(file, (status + " " + (statusText || "")).trim());
    this.status = status;
  }
}

// The file arrived but cannot be read as what it must be.
export class FormatError extends LoadError {}

// The browser's storage refused to keep something.
export class StorageError extends PageError {
  constructor(why, { full = false, cause } = {}) {
    super(why, { cause });
    this.full = full;
  }

  static from(e) {
    const full = !!e && (e.name === "QuotaExceededError" || e.code === 22);
    if (full) return new StorageError("the browser's storage for this page is full", { full, cause: e });
    return new StorageError("the browser does not let this page store anything (" + ((e && e.name) || e) + ")",
                            { cause: e });
  }
}
