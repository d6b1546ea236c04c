// What the page offers as downloads: the course's printed screens (the text
// it printed and the picture of the screen at that moment), a saved screen,
// and the student's test record (the journal).
import { WIDTH, HEIGHT } from "./screen.js";

export function download(name, blob) {
  const a = document.createElement("a");
  a.href = URL.createObjectURL(blob);
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 60000);
}

export class Prints {
  constructor(box) {
    this.box = box;
    this.count = 0;
    this.buffer = [];
  }

  // The course's print screen writes the page's text to the printer device,
  // ended by a form feed; the picture is the screen as it stands then.
  printed(bytes, picture) {
    for (const byte of bytes) {
      if (byte === 0x0C) {
        const text = new TextDecoder().decode(new Uint8Array(this.buffer));
        this.buffer = [];
        this.offer(text, picture(), "Printed screen");
      } else {
        this.buffer.push(byte);
      }
    }
  }

  // `rgba`: 640 x 200 x 4 bytes.
  offer(text, rgba, what) {
    const number = String(++this.count).padStart(3, "0");
    const canvas = document.createElement("canvas");
    canvas.width = WIDTH;
    canvas.height = HEIGHT;
    const context = canvas.getContext("2d");
    const image = context.createImageData(WIDTH, HEIGHT);
    image.data.set(rgba);
    context.putImageData(image, 0, 0);
    const box = this.box;
    box.textContent = what + " " + number + ":";
    const link = (name, blob, label) => {
      const a = document.createElement("a");
      a.href = URL.createObjectURL(blob);
      a.download = name;
      a.textContent = label;
      box.appendChild(a);
    };
    link("kvplay-print-" + number + ".txt", new Blob([text], { type: "text/plain;charset=utf-8" }), "text");
    canvas.toBlob((png) => { if (png) link("kvplay-print-" + number + ".png", png, "picture"); }, "image/png");
    box.hidden = false;
  }
}
