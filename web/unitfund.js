// The page's view of the window: it finds every control of the program's
// layout table in the page's markup (made from the same table when the page
// was assembled), hands each click, key and edit to the program, and shows
// what the program tells it. It decides nothing about the policy, and every
// text it shows is set as text, never as markup.
'use strict';
(() => {
  const page = document.getElementById('window');
  const controlsPart = document.getElementById('controls');
  const diagramPart = document.getElementById('diagram');
  const stepsPart = document.getElementById('steps');
  const errorDialog = document.getElementById('error');
  const yearsDialog = document.getElementById('years');
  const basisDialog = document.getElementById('basis');
  const messageDialog = document.getElementById('message');
  const profitDialog = document.getElementById('profit');
  const fileInput = document.getElementById('open-file');
  const menu = document.getElementById('menu');
  const tip = document.getElementById('tip');
  const endedLine = document.getElementById('ended');

  const elements = new Map(); // each control by its name
  const actionEnabled = [];
  let layout = null;
  let program = null;
  let zoom = 100;
  let ended = false;
  // The program's calls one after the other: one may wait for the dialog.
  let queue = Promise.resolve();
  let pickedFile = null; // the bytes of the file picked, until the program takes them
  let fileLimit = 0; // larger files are left unread
  let basis = null; // the Basis window's controls
  let basisReturn = null; // where the focus goes when the Basis window closes
  const answers = new Map(); // each figure's answer box and mark, by the figure's label
  let showMe = null; // practice's Show me button
  const menuEntryOf = new Map(); // the menu's entries, by their action's number


  // A call that cannot wait for the dialog.
  function ccall(name, returns, types, args) {
    const [programTypes, programArgs, release] = unitfundTextArguments(program, types, args);
    try {
      return program.ccall(name, returns, programTypes, programArgs);
    } finally {
      release();
    }
  }

  // A call that may wait for the dialog, after those before it.
  function call(name, types, args, before) {
    queue = queue.then(() => {
      if (ended) return undefined;
      if (before) before();
      const [programTypes, programArgs, release] = unitfundTextArguments(program, types, args);
      return Promise.resolve(program.ccall(name, null, programTypes, programArgs, { async: true }))
        .finally(release);
    });
    return queue;
  }

  // The file picked: its bytes to the program, or, too large, its name alone.
  function openPicked() {
    const file = fileInput.files[0];
    fileInput.value = '';
    if (!file) return;
    if (file.size > fileLimit) {
      call('unitfund_open_too_large', ['string'], [file.name]);
      return;
    }
    file.arrayBuffer().then((buffer) => {
      const bytes = new Uint8Array(buffer);
      call('unitfund_open_file', ['string'], [file.name], () => {
        pickedFile = bytes;
      });
    });
  }

  // --- The view the program talks to -----------------------------------------

  // "&OK" -> "OK" with the O as its access key, underlined.
  function setMnemonicText(button, text) {
    const at = text.indexOf('&');
    button.textContent = '';
    button.removeAttribute('accesskey');
    if (at < 0 || at + 1 >= text.length) {
      button.textContent = text.replace('&', '');
      return;
    }
    const key = document.createElement('u');
    key.textContent = text[at + 1];
    button.append(text.slice(0, at), key, text.slice(at + 2));
    button.accessKey = text[at + 1].toLowerCase();
  }

  function fillYears(table) {
    const grid = yearsDialog.querySelector('table');
    grid.textContent = '';
    const head = grid.createTHead().insertRow();
    for (const text of table.header) {
      const cell = document.createElement('th');
      cell.textContent = text;
      head.append(cell);
    }
    const body = grid.createTBody();
    for (const row of table.rows) {
      const line = body.insertRow();
      for (const c of row) {
        const cell = line.insertCell();
        cell.textContent = c.text;
        if (c.tooltip) cell.title = c.tooltip;
      }
    }
  }

  // --- Practice ----------------------------------------------------------------

  // The answer box in place of a figure, and the mark and note beneath it,
  // made when the program first asks for them.
  function answerParts(label) {
    let parts = answers.get(label);
    if (parts) return parts;
    const figure = elements.get(label);
    const practice = layout.practice;
    const box = make('input', { type: 'text', id: `${label}_answer`, className: 'practice answer large',
      spellcheck: false, autocomplete: 'off', hidden: true });
    box.setAttribute('inputmode', 'decimal');
    box.setAttribute('aria-label', figure.getAttribute('aria-label') + practice.answerName);
    box.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter' || event.isComposing) return;
      event.preventDefault();
      call('unitfund_answer_entered', ['string'], [label]);
    });
    // Said when its note changes; present, empty, from the start, so that
    // a screen reader hears the first note too.
    const mark = make('p', { id: `${label}_mark`, className: 'practice mark' });
    mark.setAttribute('aria-live', 'polite');
    box.setAttribute('aria-describedby', mark.id);
    const place = layout.controls.find((c) => c.name === label);
    const [x, y] = [place.left, place.top];
    // The mark stands at the figure's place, lowered by the box's height.
    for (const [element, width, height] of [[box, practice.answerWidth, practice.answerHeight],
      [mark, 0, 0]]) {
      element.style.setProperty('--x', x);
      element.style.setProperty('--y', y);
      element.style.setProperty('--w', width);
      element.style.setProperty('--h', height);
    }
    mark.style.setProperty('--below', practice.answerHeight + 2);
    figure.after(box, mark);
    parts = { figure, box, mark };
    answers.set(label, parts);
    return parts;
  }

  // On a phone the diagram is small and its marks are not: each mark
  // stands beneath its answer box (or its figure), else beneath it
  // flush right, beside it or above it, wherever it covers no other text of
  // the diagram; a long note that is clear nowhere stays beneath, on its
  // own background.
  function placeMarks() {
    const shown = [...answers.values()].filter(({ mark }) => mark.textContent);
    for (const { mark } of shown) {
      mark.style.removeProperty('left');
      mark.style.removeProperty('top');
    }
    if (!document.body.classList.contains('column') || shown.length === 0) return;
    const area = diagramPart.getBoundingClientRect();
    const texts = [...diagramPart.children].filter((e) => e.getClientRects().length &&
      !e.classList.contains('frame') && (e.matches('input') || e.textContent.trim()));
    const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    for (const { mark, box, figure } of shown) {
      const m = mark.getBoundingClientRect();
      const at = (box.hidden ? figure : box).getBoundingClientRect();
      const middle = at.top + (at.height - m.height) / 2;
      const others = texts.filter((e) => e !== mark && e !== box && e !== figure).map((e) => e.getBoundingClientRect());
      const above = at.top - m.height - 2;
      const clear = [[m.left, m.top], [at.right - m.width, m.top], [at.right + 4, middle], [at.left, above],
        [at.right - m.width, above], [at.left - m.width - 4, middle]]
        .map(([left, top]) => [Math.max(area.left, Math.min(left, area.right - m.width)),
          Math.max(area.top, Math.min(top, area.bottom - m.height))]) // inside the diagram
        .find(([left, top]) => !others.some((o) => overlap({ left, top, right: left + m.width, bottom: top + m.height }, o)));
      if (!clear || (clear[0] === m.left && clear[1] === m.top)) continue;
      mark.style.left = `${clear[0] - area.left}px`;
      mark.style.top = `${clear[1] - area.top}px`;
    }
  }

  // Shown before the note: each mark differs in shape, not in colour alone.
  const markGlyphs = { right: '\u2714', wrong: '\u2718', shown: '\u2022' };

  // The Profit test window: the line, the table, the summary and the
  // signature's bars, as the program words them; the bars' heights are the
  // program's shares of the largest.
  function fillProfit(content) {
    document.getElementById('profit-title').textContent = content.title;
    profitDialog.querySelector('.profit-line').textContent = content.message || content.basis;
    const table = profitDialog.querySelector('.profit-table');
    table.textContent = '';
    const ran = content.table.rows.length > 0;
    profitDialog.querySelector('.profit-scroller').hidden = !ran;
    if (ran) {
      const head = table.createTHead().insertRow();
      for (const text of content.table.header) {
        const cell = document.createElement('th');
        cell.scope = 'col';
        cell.textContent = text;
        head.append(cell);
      }
      const body = table.createTBody();
      for (const row of content.table.rows) {
        const line = body.insertRow();
        row.forEach((c, index) => {
          const cell = index === 0 ? document.createElement('th') : line.insertCell();
          if (index === 0) {
            cell.scope = 'row';
            line.append(cell);
          }
          cell.textContent = c.text;
          if (c.tooltip) cell.title = c.tooltip;
        });
      }
    }
    const summary = profitDialog.querySelector('.profit-summary');
    summary.textContent = '';
    summary.hidden = content.summary.length === 0;
    const summaryBody = summary.createTBody();
    for (const line of content.summary) {
      const row = summaryBody.insertRow();
      const title = document.createElement('th');
      title.scope = 'row';
      title.textContent = line.title;
      row.append(title);
      const value = row.insertCell();
      value.textContent = line.text;
      if (line.tooltip) value.title = line.tooltip;
    }
    const chart = profitDialog.querySelector('.profit-chart');
    chart.hidden = content.bars.length === 0;
    chart.querySelector('figcaption').textContent = content.chartTitle;
    const plot = chart.querySelector('.profit-bars');
    plot.textContent = '';
    plot.setAttribute('aria-label', content.chartTitle);
    const scroller = profitDialog.querySelector('.profit-scroller');
    scroller.setAttribute('aria-label', content.tableTitle);
    // Above the zero line the profits, below it the losses: each slot has
    // two halves, the lower one empty when no year makes a loss.
    const loss = content.bars.some((b) => b.share < 0);
    plot.classList.toggle('with-loss', loss);
    // Each bar's column is one stop of a roving Tab stop, named for a
    // screen reader ("Year 1, £342.61") and explained by its tip.
    content.bars.forEach((b, index) => {
      const slot = document.createElement('div');
      slot.className = 'slot';
      slot.id = `profit-bar-${index}`;
      slot.setAttribute('role', 'img');
      slot.setAttribute('aria-label', b.name);
      slot.title = b.tip;
      slot.tabIndex = -1;
      const up = document.createElement('div');
      up.className = 'up';
      const down = document.createElement('div');
      down.className = 'down';
      const bar = document.createElement('div');
      bar.className = 'bar';
      bar.style.height = `${Math.abs(b.share) * 100}%`;
      (b.share < 0 ? down : up).append(bar);
      const year = document.createElement('span');
      year.className = 'year';
      year.textContent = b.year;
      slot.append(up, down, year);
      plot.append(slot);
    });
    currentBar(profitBar, false);
  }

  // The keyboard's bar in the chart: the one Tab stops at, Left and Right
  // (Home and End) moving it; with the focus on it, its tip is shown.
  let profitBar = 0;
  let profitReturn = null; // where the focus goes when the window closes
  function currentBar(index, focus) {
    const slots = [...profitDialog.querySelectorAll('.profit-bars .slot')];
    if (slots.length === 0) return;
    profitBar = Math.max(0, Math.min(index, slots.length - 1));
    slots.forEach((slot, i) => { slot.tabIndex = i === profitBar ? 0 : -1; });
    if (focus) slots[profitBar].focus();
  }
  function watchProfitKeys() {
    const plot = profitDialog.querySelector('.profit-bars');
    const last = () => plot.childElementCount - 1;
    const moves = { ArrowLeft: () => profitBar - 1, ArrowRight: () => profitBar + 1, Home: () => 0, End: last };
    plot.addEventListener('keydown', (event) => {
      const move = moves[event.key];
      if (!move || event.altKey || event.ctrlKey || event.metaKey) return;
      event.preventDefault();
      currentBar(move(), true);
    });
    // Beneath the bar's column, or above it, clear of every bar.
    plot.addEventListener('focusin', (event) => {
      if (event.target.classList.contains('slot')) showTip(event.target);
    });
    plot.addEventListener('focusout', (event) => {
      if (!plot.contains(event.relatedTarget) && (tip.dataset.for || '').startsWith('profit-bar-')) hideTip();
    });
    profitDialog.addEventListener('close', () => {
      if ((tip.dataset.for || '').startsWith('profit-bar-')) hideTip();
      const lost = !document.activeElement || document.activeElement === document.body;
      if (lost && profitReturn && profitReturn.isConnected) profitReturn.focus();
      profitReturn = null;
    });
  }

  const view = {
    boxText: (name) => elements.get(name).value,
    // Each only where it changes something: the start's texts are mostly
    // those of the page's markup already, and an unchanged text costs the
    // page no new layout.
    setBoxText: (name, text) => {
      const box = elements.get(name);
      if (box.value !== text) box.value = text;
    },
    setText: (name, text) => {
      const element = elements.get(name);
      if (element.textContent !== text) element.textContent = text;
    },
    setTooltip: (name, text) => {
      const element = elements.get(name);
      if (text && element.title !== text) element.title = text;
      else if (!text) element.removeAttribute('title');
      if (tip.dataset.for === name) hideTip();
    },
    setEnabled: (name, enabled) => {
      elements.get(name).disabled = !enabled || ended;
    },
    setFocus: (name) => elements.get(name).focus(),
    setActionEnabled: (action, enabled) => {
      actionEnabled[action] = enabled;
    },
    setMarked: (name, marked) => elements.get(name).classList.toggle('marked', marked),
    selectBox: (name) => {
      const box = elements.get(name);
      box.focus();
      box.select();
    },
    setZoom: (percent) => {
      zoom = percent;
      fit();
    },
    showYears: (table, open) => {
      if (!open && !yearsDialog.open) return;
      fillYears(table);
      if (open && !yearsDialog.open) yearsDialog.show();
    },
    showProfit: (content, open) => {
      if (!open && !profitDialog.open) return;
      fillProfit(content);
      if (open && !profitDialog.open) {
        // The keyboard goes to the window: its table, or its Close button.
        profitReturn = document.activeElement;
        profitDialog.show();
        const scroller = profitDialog.querySelector('.profit-scroller');
        (scroller.hidden ? profitDialog.querySelector('.buttons button') : scroller).focus();
      }
    },
    ask: (title, text, buttons, defaultButton) =>
      new Promise((resolve) => {
        document.getElementById('error-title').textContent = title;
        document.getElementById('error-text').textContent = text;
        const choices = [...errorDialog.querySelectorAll('.buttons button')];
        choices.forEach((button, index) => {
          setMnemonicText(button, buttons[index]);
          button.onclick = () => answer(index);
        });
        // Escape counts as the default button.
        errorDialog.oncancel = (event) => {
          event.preventDefault();
          answer(defaultButton);
        };
        function answer(index) {
          errorDialog.oncancel = null;
          errorDialog.close();
          resolve(index);
        }
        hideMenu();
        hideTip();
        errorDialog.showModal();
        choices[defaultButton].focus();
      }),
    endProgram: () => {
      ended = true;
      for (const element of page.querySelectorAll('input, button')) element.disabled = true;
      if (yearsDialog.open) yearsDialog.close();
      if (basisDialog.open) basisDialog.close();
      if (profitDialog.open) profitDialog.close();
      hideMenu();
      hideTip();
      endedLine.hidden = false;
      document.getElementById('restart').focus();
    },
    offerDownload: (name, text, type) => {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([text], { type }));
      link.download = name;
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    },
    askOpenFile: (extension) => {
      fileInput.accept = extension;
      fileInput.click();
    },
    takeFile: () => {
      const bytes = pickedFile || new Uint8Array(0);
      pickedFile = null;
      return bytes;
    },
    showBasis: (content, open) => {
      if (!open && !basisDialog.open) return;
      fillBasis(content);
      if (open) {
        if (!basisDialog.open) {
          basisReturn = document.activeElement;
          basisDialog.show();
        }
        const first = basisDialog.querySelector('input:enabled, button:enabled');
        if (first) first.focus();
      }
    },
    setBasisNote: (note) => {
      basisDialog.querySelector('.note').textContent = note;
    },
    setActionChecked: (action, checked) => {
      const entry = menuEntryOf.get(action);
      if (!entry) return;
      entry.setAttribute('role', 'menuitemcheckbox');
      entry.setAttribute('aria-checked', String(checked));
    },
    setAnswerBox: (label, open) => {
      const { figure, box } = answerParts(label);
      if (open) box.value = '';
      box.hidden = !open;
      box.disabled = ended;
      figure.hidden = open;
      if (!open) box.removeAttribute('aria-invalid');
      placeMarks();
    },
    answerText: (label) => answerParts(label).box.value,
    selectAnswer: (label) => {
      const { box } = answerParts(label);
      box.focus();
      box.select();
    },
    setAnswerMark: (label, number, note) => {
      const { box, mark } = answerParts(label);
      const kind = layout.practice.marks[number];
      mark.className = `practice mark ${kind}`;
      mark.textContent = '';
      if (markGlyphs[kind]) mark.append(make('span', { className: 'glyph', textContent: markGlyphs[kind] }), ' ');
      mark.append(note);
      // A box whose answer is wrong or no number says so to assistive
      // technology, its note as its description.
      if (!box.hidden && note) box.setAttribute('aria-invalid', 'true');
      else box.removeAttribute('aria-invalid');
      placeMarks();
    },
    showPracticeButton: (shown) => {
      showMe.hidden = !shown;
      document.body.classList.toggle('practising', shown);
    },
    setScore: (text) => {
      const line = yearsDialog.querySelector('.score');
      line.textContent = text;
      line.hidden = !text;
    },
    showMessage: (title, text) =>
      new Promise((resolve) => {
        document.getElementById('message-title').textContent = title;
        document.getElementById('message-text').textContent = text;
        const ok = messageDialog.querySelector('.buttons button');
        const done = () => {
          messageDialog.oncancel = null;
          ok.onclick = null;
          messageDialog.close();
          resolve();
        };
        ok.onclick = done;
        messageDialog.oncancel = (event) => {
          event.preventDefault();
          done();
        };
        hideMenu();
        hideTip();
        messageDialog.showModal();
        ok.focus();
      }),
    // Figures to the penny, kept in the browser's local storage by the
    // page's first script (unitfundEarly).
    storedPennyFigures: unitfundEarly.penny,
    storePennyFigures: unitfundEarly.storePenny,
    copyToClipboard: (text) => {
      const fallback = () => {
        const area = document.createElement('textarea');
        area.value = text;
        document.body.append(area);
        area.select();
        document.execCommand('copy');
        area.remove();
      };
      if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(text).catch(fallback);
      else fallback();
    },
  };

  // --- The Basis window ----------------------------------------------------------

  function make(tag, properties, ...children) {
    const element = Object.assign(document.createElement(tag), properties);
    element.append(...children);
    return element;
  }

  // A group of radio buttons, each telling the program its choice's number.
  function radios(name, choices, onChoose) {
    const inputs = new Map();
    const group = choices.map((c) => {
      const input = make('input', { type: 'radio', name, value: c.id });
      input.addEventListener('change', () => {
        if (input.checked) call(onChoose, ['number'], [c.id]);
      });
      inputs.set(c.id, input);
      return make('label', { className: 'choice' }, input, c.text);
    });
    return { group, inputs };
  }

  // A labelled text for one basis item.
  function itemText(id, caption, onEdit) {
    const input = make('input', { type: 'text', id, spellcheck: false, autocomplete: 'off' });
    input.setAttribute('inputmode', 'decimal');
    input.addEventListener('input', () => call(onEdit, ['string'], [input.value]));
    return { input, row: make('div', { className: 'item' }, make('label', { htmlFor: id }, caption), input) };
  }

  // A table of texts: a header of columns, a row of inputs each, every input
  // named by its column's header and its row's first header or input.
  function textTable(id, head, columns) {
    const table = make('table', { id, className: 'rows' });
    const header = table.createTHead().insertRow();
    const ids = [];
    for (const [index, c] of [...head, ...columns].entries()) {
      const cell = make('th', { scope: 'col', id: `${id}-h${index}`, textContent: c.title });
      if (c.tooltip) cell.title = c.tooltip;
      header.append(cell);
      ids.push(cell.id);
    }
    table.createTBody();
    return { table, ids, scroller: make('div', { className: 'scroller' }, table) };
  }

  // The rows of `table` as many as `rows`, each cell's input showing its text.
  function fillRows(part, rows, makeRow) {
    const body = part.table.tBodies[0];
    while (body.rows.length > rows.length) body.deleteRow(-1);
    while (body.rows.length < rows.length) makeRow(body.insertRow(), body.rows.length - 1);
    rows.forEach((cells, r) => {
      const inputs = body.rows[r].querySelectorAll('input');
      cells.forEach((text, c) => {
        if (inputs[c].value !== text) inputs[c].value = text;
      });
    });
  }

  function buildBasis() {
    const t = layout.basis;
    basisDialog.querySelector('h1').textContent = t.title;
    const button = (index, onClick) => {
      const made = make('button', { type: 'button', textContent: t.buttons[index] });
      made.addEventListener('click', onClick);
      return made;
    };
    const press = (index, row = 0) => () => call('unitfund_basis_button', ['number', 'number'], [index, row]);

    // Year by year: the year, then a text per column.
    const years = textTable('basis-years', [{ title: t.yearTitle }], t.yearColumns);
    const makeYear = (line, r) => {
      line.append(make('th', { scope: 'row', id: `basis-year-${r}`, textContent: String(r + 1) }));
      t.yearColumns.forEach((c, column) => {
        const input = make('input', { type: 'text', spellcheck: false, autocomplete: 'off' });
        input.setAttribute('inputmode', 'decimal');
        input.setAttribute('aria-labelledby', `${years.ids[column + 1]} ${years.ids[0]} basis-year-${r}`);
        input.addEventListener('input', () =>
          call('unitfund_edit_year', ['number', 'number', 'string'], [r, column, input.value]));
        line.insertCell().append(input);
      });
    };
    const addYear = button(0, press(0));
    const removeYear = button(1, press(1));

    const penalty = radios('basis-penalty', t.penaltyChoices, 'unitfund_choose_penalty');
    const penaltyText = itemText('basis-penalty-text', t.penalty, 'unitfund_edit_penalty');
    const death = radios('basis-death', t.deathBenefitChoices, 'unitfund_choose_death_benefit');
    const mortality = radios('basis-mortality', t.mortalityChoices, 'unitfund_choose_mortality');
    const allAges = itemText('basis-all-ages', t.allAges, 'unitfund_edit_all_ages');

    // The ages: an age and its rate, the rate named by its age.
    const ages = textTable('basis-ages', [], t.ageColumns);
    const caption = make('caption', { textContent: t.ages });
    ages.table.prepend(caption);
    let selectedAge = -1;
    const makeAge = (line, r) => {
      const age = make('input', { type: 'text', id: `basis-age-${r}`, spellcheck: false, autocomplete: 'off' });
      age.setAttribute('inputmode', 'numeric');
      age.setAttribute('aria-labelledby', ages.ids[0]);
      const rate = make('input', { type: 'text', spellcheck: false, autocomplete: 'off' });
      rate.setAttribute('inputmode', 'decimal');
      rate.setAttribute('aria-labelledby', `${ages.ids[1]} ${age.id}`);
      [age, rate].forEach((input, column) => {
        input.addEventListener('input', () =>
          call('unitfund_edit_age', ['number', 'number', 'string'], [r, column, input.value]));
        input.addEventListener('focus', () => {
          selectedAge = r;
          for (const row of ages.table.tBodies[0].rows) row.classList.toggle('selected', row === line);
        });
        line.insertCell().append(input);
      });
    };
    const addAge = button(2, press(2));
    // The row last in focus, or the last.
    const removeAge = button(3, () => {
      const count = ages.table.tBodies[0].rows.length;
      const row = selectedAge >= 0 && selectedAge < count ? selectedAge : count - 1;
      call('unitfund_basis_button', ['number', 'number'], [3, row]);
    });
    const paste = (text) => call('unitfund_paste_ages', ['string'], [text]);
    const pasteButton = button(4, () => {
      if (navigator.clipboard && navigator.clipboard.readText)
        navigator.clipboard.readText().then(paste, () => ages.table.focus());
      else ages.table.focus();
    });
    pasteButton.title = t.paste;
    // Two columns pasted into the table (or into a cell, with a tab or a
    // line break in them) replace the ages; a plain text goes into its cell.
    ages.table.tabIndex = 0;
    ages.table.setAttribute('aria-describedby', `${ages.table.id}-paste`);
    ages.table.append(make('span', { id: `${ages.table.id}-paste`, hidden: true, textContent: t.paste }));
    ages.table.addEventListener('paste', (event) => {
      const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
      if (event.target instanceof HTMLInputElement && !/[\t\r\n]/.test(text)) return;
      event.preventDefault();
      paste(text);
    });

    const part = (legend, ...children) => make('fieldset', {}, make('legend', { textContent: legend }), ...children);
    const rowOf = (...buttons) => make('div', { className: 'row-buttons' }, ...buttons);
    basisDialog.querySelector('.basis-parts').append(
      make('div', { className: 'basis-column' },
        part(t.years, years.scroller, rowOf(addYear, removeYear)),
        part(t.surrender, ...penalty.group, penaltyText.row),
        part(t.deathBenefit, ...death.group)),
      make('div', { className: 'basis-column' },
        part(t.mortality, ...mortality.group, allAges.row, ages.scroller, rowOf(addAge, removeAge, pasteButton))));
    basisDialog.querySelector('.buttons button').addEventListener('click', closeBasis);
    basis = { years, makeYear, removeYear, penalty, penaltyText, death, mortality, allAges, ages, makeAge, removeAge };
  }

  function fillBasis(content) {
    fillRows(basis.years, content.years, basis.makeYear);
    fillRows(basis.ages, content.ages, basis.makeAge);
    basis.removeYear.disabled = !content.removeYear;
    basis.removeAge.disabled = !content.removeAge;
    basis.penalty.inputs.get(content.penalty).checked = true;
    basis.death.inputs.get(content.deathBenefit).checked = true;
    basis.mortality.inputs.get(content.mortality).checked = true;
    for (const [item, text, enabled] of [[basis.penaltyText, content.penaltyText, content.penaltyTextEnabled],
      [basis.allAges, content.allAges, content.allAgesEnabled]]) {
      if (item.input.value !== text) item.input.value = text;
      item.input.disabled = !enabled;
    }
    view.setBasisNote(content.note);
  }

  function closeBasis() {
    basisDialog.close();
    const back = basisReturn && page.contains(basisReturn) ? basisReturn : elements.get(layout.tabOrder[0]);
    basisReturn = null;
    back.focus();
  }

  // --- The window from the layout table ----------------------------------------

  // The controls in the page's markup, each made able to be used.
  function build() {
    for (const c of layout.controls) {
      const element = document.getElementById(c.name);
      if (c.kind === 'box') {
        element.addEventListener('input', () => call('unitfund_box_edited', ['string'], [c.name]));
      } else if (c.kind === 'button') {
        element.addEventListener('click', () => call('unitfund_click', ['string'], [c.name]));
      } else if (c.kind === 'value') {
        element.addEventListener('click', (event) => {
          event.stopPropagation();
          showTip(element);
        });
      }
      elements.set(c.name, element);
    }
    let order = stepsPart.childElementCount + controlsPart.childElementCount;
    // Practice's Show me, beside the step buttons, hidden until practice.
    const s = layout.practice.showMe;
    showMe = make('button', { type: 'button', id: s.name, className: 'practice showme', hidden: true,
      disabled: true });
    setMnemonicText(showMe, s.text);
    for (const [property, value] of [['--x', s.left], ['--y', s.top], ['--w', s.width], ['--h', s.height]])
      showMe.style.setProperty(property, value);
    showMe.style.order = order++;
    showMe.addEventListener('click', () => call('unitfund_click', ['string'], [s.name]));
    stepsPart.append(showMe);
    elements.set(s.name, showMe);
    buildMenu();
    buildBasis();
  }

  // The window fitted to the page (unitfundFit) at the zoom.
  function fit() {
    unitfundFit(zoom, document.documentElement.clientWidth, document.documentElement.clientHeight);
    placeMarks();
    if (!tip.hidden) hideTip();
  }

  // --- Tips, the menu and the keys ---------------------------------------------

  // A tapped figure's explanation: below the figure, or above it where the
  // viewport has more room there, inside the viewport and clear of the
  // figure and of the frame whose caption names it.
  function showTip(element) {
    if (!element.title) return;
    tip.textContent = element.title;
    tip.dataset.for = element.id;
    tip.hidden = false;
    const clear = element.getBoundingClientRect().toJSON();
    const middle = [(clear.left + clear.right) / 2, (clear.top + clear.bottom) / 2];
    for (const frame of diagramPart.querySelectorAll('.frame')) {
      const f = frame.getBoundingClientRect();
      if (f.left <= middle[0] && middle[0] <= f.right && f.top <= middle[1] && middle[1] <= f.bottom) {
        clear.top = Math.min(clear.top, f.top);
        clear.bottom = Math.max(clear.bottom, f.bottom);
      }
    }
    const viewWidth = document.documentElement.clientWidth;
    const viewHeight = document.documentElement.clientHeight;
    const width = tip.offsetWidth;
    const height = tip.offsetHeight;
    const left = Math.max(8, Math.min(clear.left, viewWidth - width - 8));
    const below = viewHeight - clear.bottom - 4;
    const above = clear.top - 4;
    let top = below >= height || below >= above ? clear.bottom + 4 : clear.top - 4 - height;
    top = Math.max(0, Math.min(top, viewHeight - height));
    tip.style.left = `${left + window.scrollX}px`;
    tip.style.top = `${top + window.scrollY}px`;
  }

  function hideTip() {
    tip.hidden = true;
    delete tip.dataset.for;
  }

  // The menu's entries: the program's actions, and after Save policy… the
  // link that carries the policy, which only a page has.
  const menuEntries = [];
  function buildMenu() {
    const link = { text: layout.copyLink.text, shortcut: '' };
    const actions = [];
    for (const action of layout.actions) {
      actions.push(action);
      if (action.id === layout.copyLink.after) actions.push(link);
    }
    for (const action of actions) {
      const entry = document.createElement('button');
      entry.type = 'button';
      entry.setAttribute('role', 'menuitem');
      const text = document.createElement('span');
      text.textContent = action.text;
      const keys = document.createElement('span');
      keys.textContent = action.shortcut;
      entry.append(text, keys);
      entry.addEventListener('click', () => {
        hideMenu();
        if (action === link) copyLink();
        else act(action.id);
      });
      menu.append(entry);
      if (action !== link) {
        entry.dataset.action = action.id;
        menuEntryOf.set(action.id, entry);
      }
      menuEntries.push({ entry, enabled: () => action === link || actionEnabled[action.id] });
    }
  }

  function copyLink() {
    if (!ended) call('unitfund_copy_link', ['string'], [location.href]);
  }

  function showMenu(x, y) {
    for (const { entry, enabled } of menuEntries) entry.disabled = !enabled();
    menu.hidden = false;
    menu.style.left = `${Math.max(0, Math.min(x, document.documentElement.clientWidth - menu.offsetWidth))}px`;
    menu.style.top = `${Math.max(0, Math.min(y, document.documentElement.clientHeight - menu.offsetHeight))}px`;
    const first = menu.querySelector('button:enabled');
    if (first) first.focus();
  }

  function hideMenu() {
    menu.hidden = true;
  }

  function act(id) {
    if (!ended && actionEnabled[id]) call('unitfund_act', ['number'], [id]);
  }

  const shortcutOf = unitfundEarly.shortcutOf;

  function onKey(event) {
    if (ended || errorDialog.open || messageDialog.open) return;
    if (event.key === 'Escape') {
      hideMenu();
      hideTip();
      if (basisDialog.open && basisDialog.contains(document.activeElement)) closeBasis();
      return;
    }
    const shortcut = shortcutOf(event);
    const action = layout.actions.find((a) => a.shortcut === shortcut);
    if (!action) return;
    // In a box, Ctrl+Z undoes the typing, as a desktop's box does.
    if (shortcut === 'Ctrl+Z' && event.target instanceof HTMLInputElement) return;
    event.preventDefault();
    act(action.id);
  }

  // --- Start ----------------------------------------------------------------------

  // The browser's number format (read by unitfundEarly), handed to the
  // program, which works out the settings from it as the desktop does from
  // its locale.
  function handNumberFormat() {
    const { plain, currencyFormat } = unitfundEarly;
    const currency = ccall('unitfund_region_currency', 'string', ['string'], [plain.region]);
    const format = currencyFormat && currencyFormat.currency === currency ? currencyFormat
      : unitfundCurrencyFormat(plain, currency);
    unitfundHandFormat(ccall, format);
  }

  function start(instance) {
    program = instance;
    // The program's layout table, as it wrote it when the page was assembled.
    layout = JSON.parse(document.getElementById('layout').textContent);
    build();
    // From here the controls' own handlers take what the user does; what
    // was done before is handed to the program once it has started.
    const { pending, edited } = unitfundEarly.takeInput();
    const typed = edited.map((name) => {
      const box = elements.get(name);
      return { box, text: box.value, from: box.selectionStart, to: box.selectionEnd };
    });
    // The box typed in keeps its text, and where the typing stands in it.
    const keepTyped = () => {
      for (const { box, text, from, to } of typed) {
        if (box.value === text) continue;
        box.value = text;
        if (document.activeElement === box) box.setSelectionRange(from, to);
      }
    };
    handNumberFormat();
    ccall('unitfund_start', null, ['string'], ['unitfund']);
    keepTyped();
    fileLimit = ccall('unitfund_file_limit', 'number', [], []);
    fileInput.addEventListener('change', openPicked);
    // A link that carries a policy opens it; so does one pasted later.
    // A fragment longer than the largest file's is refused before the
    // program copies it, as a file too large is.
    const linkLimit = ccall('unitfund_link_limit', 'number', [], []);
    const openLink = () => {
      if (location.hash.length > linkLimit)
        call('unitfund_open_link_too_large', [], []);
      else
        call('unitfund_open_link', ['string'], [location.hash]);
    };
    openLink();
    addEventListener('hashchange', openLink);
    // The settings the program works with, for whoever wonders which the
    // browser gave: decimal, thousands, the two patterns and the symbol.
    page.dataset.numberSettings = ccall('unitfund_settings', 'string', [], []);
    addEventListener('resize', () => fit());
    document.addEventListener('keydown', onKey);
    page.addEventListener('contextmenu', (event) => {
      if (ended || event.target instanceof HTMLInputElement) return;
      event.preventDefault();
      showMenu(event.clientX, event.clientY);
    });
    document.addEventListener('click', (event) => {
      if (!menu.contains(event.target)) hideMenu();
      if (event.target !== tip) hideTip();
    });
    // The sticky diagram stays where it is while the page scrolls: a tip
    // left in the page would drift off its figure.
    addEventListener('scroll', () => {
      if (!tip.hidden) hideTip();
    }, { passive: true });
    yearsDialog.querySelector('.buttons button').addEventListener('click', () => yearsDialog.close());
    profitDialog.querySelector('.buttons button').addEventListener('click', () => profitDialog.close());
    profitDialog.addEventListener('keydown', (event) => {
      if (event.key === 'Escape') profitDialog.close();
    });
    watchProfitKeys();
    document.getElementById('restart').addEventListener('click', () => location.reload());
    // The program hears of each box typed in (after a policy the link
    // opened, over which the typing stands), then of the buttons pressed and
    // the shortcuts typed, in turn.
    for (const { box } of typed) call('unitfund_box_edited', ['string'], [box.id], keepTyped);
    for (const { button, shortcut } of pending) {
      if (button) call('unitfund_click', ['string'], [button]);
      else act(layout.actions.find((a) => a.shortcut === shortcut).id);
    }
    if (!document.activeElement || document.activeElement === document.body) elements.get(layout.tabOrder[0]).focus();
    // A scroll bar narrows the page: fitted again.
    if (document.documentElement.clientWidth !== innerWidth) fit();
    document.body.dataset.ready = 'true';
    performance.mark('unitfund-ready'); // the window built and Reset usable
  }

  // The program, embedded in the page as gzip in base64: decoded, then
  // inflated and compiled as one stream, so that compiling begins with the
  // first bytes inflated; the module fetches nothing.
  function embeddedProgram() {
    const text = document.getElementById('program').textContent;
    if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
    const bytes = atob(text);
    const program = new Uint8Array(bytes.length);
    for (let i = 0; i < bytes.length; i++) program[i] = bytes.charCodeAt(i);
    return program;
  }
  // A browser that cannot start the program says so in the page.
  function cannotStart(error) {
    console.error('unitfund: the program could not be started:', error);
    endedLine.firstChild.textContent =
      'This browser cannot start the program: it needs a current browser with WebAssembly. ';
    endedLine.querySelector('button').hidden = true; // starting again would not help
    endedLine.hidden = false;
    page.style.display = 'none'; // no empty window above the line
  }
  function instantiateWasm(imports, receive) {
    if (typeof DecompressionStream !== 'function') {
      cannotStart(new Error('no DecompressionStream'));
      return {};
    }
    const bytes = embeddedProgram();
    // In pieces, so that compiling the first begins while the rest inflate.
    const compressed = new ReadableStream({
      start(controller) {
        for (let at = 0; at < bytes.length; at += 32768) controller.enqueue(bytes.subarray(at, at + 32768));
        controller.close();
      },
    });
    const inflated = compressed.pipeThrough(new DecompressionStream('gzip'));
    const program = new Response(inflated, { headers: { 'Content-Type': 'application/wasm' } });
    WebAssembly.instantiateStreaming(program, imports).then(
      (result) => receive(result.instance, result.module),
      cannotStart);
    return {}; // the exports follow through receive
  }
  // The window in the page's markup is drawn first; the program is decoded,
  // inflated and compiled after that frame, or in a while where the page
  // draws no frame (a tab opened behind others).
  let starting = false;
  const startProgram = () => {
    if (starting) return;
    starting = true;
    createUnitFund({ view, instantiateWasm }).then(start);
  };
  requestAnimationFrame(() => setTimeout(startProgram));
  setTimeout(startProgram, 250);
})();
