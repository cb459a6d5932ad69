// Checks a vek-report page from inside a real browser: the drawn blocks and
// the labels agree with the totals, nothing from the log became markup or
// script, and the chart is laid out. The test puts this script into a copy
// of the page (the page itself allows no script); the result goes into the
// page as "N passed, N failed" for --dump-dom to show.
(function () {
  const results = [];
  const check = (ok, what) => results.push((ok ? 'ok   ' : 'FAIL ') + what);
  const fmt = (s) => {
    const m = Math.floor((s + 30) / 60);
    return Math.floor(m / 60) + ':' + String(m % 60).padStart(2, '0');
  };
  const width = (el) => Number(el.getAttribute('width'));
  const sum = (list) => list.reduce((a, el) => a + width(el), 0);

  const blocks = Array.from(document.querySelectorAll('#chart svg rect'));
  check(blocks.length > 0, 'the chart has blocks (' + blocks.length + ')');

  // Totals table against the chart, per answer.
  const foot = (kind) => Number(document.querySelector('#totals tfoot tr[data-kind="' + kind + '"]').dataset.seconds);
  const tracked = foot('tracked');
  const rows = Array.from(document.querySelectorAll('#totals tbody tr'));
  let rowSum = 0;
  for (const row of rows) {
    const g = row.dataset.group;
    const s = Number(row.dataset.seconds);
    rowSum += s;
    const drawn = sum(blocks.filter((b) => b.dataset.group === g));
    check(drawn === s, 'answer ' + g + ': chart blocks ' + drawn + ' s, table ' + s + ' s');
    const label = row.querySelector('.time').textContent;
    check(label === fmt(s), 'answer ' + g + ': label ' + label + ' shows ' + fmt(s));
    const share = (100 * s / tracked).toFixed(1) + '%';
    check(row.querySelector('.share').textContent === share, 'answer ' + g + ': share ' + share);
    const bar = row.querySelector('td.bar rect');
    const box = bar.getBoundingClientRect().width;
    const whole = bar.ownerSVGElement.getBoundingClientRect().width;
    check(whole > 0 && Math.abs(box / whole - s / tracked) < 0.005,
          'answer ' + g + ': bar drawn ' + (box / whole).toFixed(3) + ' of its column, share ' + (s / tracked).toFixed(3));
  }
  check(rowSum === tracked, 'the answers add up to the tracked total ' + tracked);
  const groupsDrawn = new Set(blocks.filter((b) => b.dataset.kind === 'answer').map((b) => b.dataset.group));
  check(groupsDrawn.size === rows.length, 'every answer drawn has its row (' + rows.length + ')');
  for (const kind of ['unanswered', 'not running', 'away', 'paused']) {
    const drawn = sum(blocks.filter((b) => b.dataset.kind === kind));
    check(drawn === foot(kind), kind + ': chart ' + drawn + ' s, total ' + foot(kind) + ' s');
    const label = document.querySelector('#totals tfoot tr[data-kind="' + kind + '"] .time').textContent;
    check(label === fmt(foot(kind)), kind + ': label ' + label);
  }

  // Each day of the chart against the per-day table, and laid out.
  const days = Array.from(document.querySelectorAll('#chart .day'));
  const dayRows = new Map(Array.from(document.querySelectorAll('#days tbody tr')).map((r) => [r.dataset.firstDay, r]));
  for (const day of days) {
    const row = dayRows.get(day.dataset.day);
    const drawn = sum(Array.from(day.querySelectorAll('rect')));
    const table = row ? Number(row.dataset.tracked) + Number(row.dataset.unanswered) + Number(row.dataset.notRunning) +
                        Number(row.dataset.away || 0) + Number(row.dataset.paused || 0) : -1;
    check(drawn === table, 'day ' + day.dataset.day + ': chart ' + drawn + ' s, table ' + table + ' s');
    check(day.querySelector('svg').getBoundingClientRect().width > 100, 'day ' + day.dataset.day + ': drawn wide');
  }
  check(days.some((d) => d.dataset.length === '90000'), 'the autumn change has a 25-hour day');
  // Away and paused time are painted in colours of their own.
  for (const kind of ['away', 'paused']) {
    const block = blocks.find((b) => b.dataset.kind === kind);
    const paint = block ? getComputedStyle(block).fill : '';
    const others = new Set(blocks.filter((b) => b.dataset.kind !== kind).map((b) => getComputedStyle(b).fill));
    check(block && paint !== 'none' && !others.has(paint), kind + ': painted in a colour of its own (' + paint + ')');
  }
  const visible = blocks.filter((b) => width(b) >= 600);
  check(visible.every((b) => b.getBoundingClientRect().width > 0 && b.getBoundingClientRect().height > 0),
        'blocks of ten minutes and more are painted (' + visible.length + ')');

  // The table of periods by answers (--table): each row's cells and other
  // add up to its total, that is the period's tracked time; the total row
  // adds up each column, and a column's total is its answer's.
  const table = document.querySelector('#table');
  if (table) {
    const secondsOf = (el) => Number(el.dataset.seconds);
    const periodRows = new Map(Array.from(document.querySelectorAll('#periods tbody tr, #days tbody tr'))
      .map((r) => [r.closest('section').id + ' ' + r.dataset.firstDay, r]));
    const periodRow = (day) => periodRows.get('periods ' + day) || periodRows.get('days ' + day);
    const bodyRows = Array.from(table.querySelectorAll('tbody tr'));
    check(bodyRows.length > 0, 'table: has rows (' + bodyRows.length + ')');
    const sums = new Map();
    let totalSum = 0;
    for (const row of bodyRows) {
      const parts = Array.from(row.querySelectorAll('td.cell, td.other'));
      const total = secondsOf(row.querySelector('td.total'));
      check(parts.reduce((a, td) => a + secondsOf(td), 0) === total, 'table: ' + row.dataset.firstDay + ' adds up to ' + total);
      const period = periodRow(row.dataset.firstDay);
      check(period && Number(period.dataset.tracked) === total, 'table: ' + row.dataset.firstDay + ' total is the period\'s tracked time');
      for (const td of parts) {
        const key = td.classList.contains('other') ? 'other' : td.dataset.group;
        sums.set(key, (sums.get(key) || 0) + secondsOf(td));
        check(td.textContent === fmt(secondsOf(td)), 'table: cell label ' + td.textContent);
      }
      totalSum += total;
    }
    const foot = table.querySelector('tfoot tr');
    for (const td of Array.from(foot.querySelectorAll('td.cell, td.other'))) {
      const key = td.classList.contains('other') ? 'other' : td.dataset.group;
      check(secondsOf(td) === (sums.get(key) || 0), 'table: column ' + key + ' adds up to ' + secondsOf(td));
      if (key !== 'other') {
        const summary = document.querySelector('#totals tbody tr[data-group="' + key + '"]');
        check(summary && Number(summary.dataset.seconds) === secondsOf(td), 'table: column ' + key + ' is its answer\'s total');
      }
    }
    check(secondsOf(foot.querySelector('td.total')) === totalSum && totalSum === tracked, 'table: the corner is the tracked total ' + tracked);
    check(table.querySelectorAll('thead th.name').length === foot.querySelectorAll('td.cell').length, 'table: a heading per column');
  }

  // Nothing from the log ran or became an element.
  check(document.scripts.length === 1, 'one script in the page: this check');
  check(document.querySelectorAll('img, iframe, object, embed').length === 0, 'no element from an answer');
  check(window.pwned === undefined, 'the script in an answer did not run');
  check(document.querySelector('#totals').textContent.includes('<script>window.pwned=1<\/script>'),
        'the script in an answer is shown as text');
  check(document.querySelector('#totals').textContent.includes('"Quotes" & \'apostrophes\''),
        'quotes and ampersands are shown as typed');

  const failed = results.filter((r) => r.startsWith('FAIL')).length;
  const pre = document.createElement('pre');
  pre.id = 'check-result';
  pre.textContent = results.join('\n') + '\n' + (results.length - failed) + ' passed, ' + failed + ' failed\n';
  document.body.appendChild(pre);
  console.log('page check: ' + (results.length - failed) + ' passed, ' + failed + ' failed');
})();
